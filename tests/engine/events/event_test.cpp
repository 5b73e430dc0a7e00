/*
 * Checks an event that calls its handlers in the order they were added. Listeners append to a
 * shared journal, so one comparison shows who was called, with which value and in what order. The
 * tests cover removal by object and member, by token and by object alone, and changes made while
 * an invoke is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* journal;
    std::string name;
    void OnValue(int v) { journal->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { journal->push_back(name + "-other:" + std::to_string(v)); }
};

TEST(Event, HandlersRunInOrderAndAreRemovedByObjectAndMember) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"}, b{&journal, "b"};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    // A lambda has no object and member to be found by, so the returned token is what removes it.
    auto token = event.Add([&](int v) { journal.push_back("fn:" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "a-other:1", "fn:1"}));

    journal.clear();
    event.Remove(&a, &Listener::OnValue);  // the same object's other member stays
    event.Remove(token);
    event.Invoke(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2", "a-other:2"}));

    event.RemoveAllOf(&a);
    EXPECT_EQ(event.Count(), 1u);
    event.RemoveAll();
    EXPECT_TRUE(event.Empty());
    journal.clear();
    event.Invoke(3);
    EXPECT_TRUE(journal.empty());
}

TEST(Event, ChangesDuringInvokeAreSafe) {
    std::vector<std::string> journal;
    Listener late{&journal, "late"};
    Event<int> event;
    // Declared ahead of the lambda that captures it by reference; the real token is stored before
    // the first Invoke.
    EventToken second = 0;
    event.Add([&](int v) {
        journal.push_back("first:" + std::to_string(v));
        event.Remove(second);                  // not called in this invoke
        event.Add(&late, &Listener::OnValue);  // called from the next invoke on
    });
    second = event.Add([&](int) { journal.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:1"}));
    journal.clear();
    event.Invoke(2);
    // The first handler adds late again during this invoke, but that new entry has to wait too, so
    // late:2 appears once.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:2", "late:2"}));
}

TEST(Event, RemovingAnAbsentHandlerDoesNothing) {
    std::vector<std::string> journal;
    Listener a{&journal, "a"};
    Event<int> event;
    event.Remove(&a, &Listener::OnValue);
    event.Remove(EventToken{42});
    event.Add(&a, &Listener::OnValue);
    // Adding the same pair twice makes two entries.
    event.Add(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);  // one of the two
    event.Invoke(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:5"}));
}

}  // namespace
}  // namespace engine
