/*
 * Checks the order in which the game's state machine exits, creates, enters and destroys its
 * states. A test factory makes states that write each call into a shared journal and can run a
 * hook inside Enter, which lets a test change state while another change is still under way. Tests
 * compare the journal line by line, so an extra or missing call fails them. The journal must
 * outlive the machine, because states write to it even from their destructors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/Kernel/GameStateMachine/GameFSM.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Destruction is kept apart from the calls, so the expected call lists need not say when an object
// dies.
struct Journal {
    std::vector<std::string> lines;
    std::vector<std::string> destroyed;
    int made = 0;
};

class RecordingState : public IGameStateEntity {
public:
    // The number counts the states made with this journal, not those of one kind: LoadProgress
    // first and MainMenu second give LoadProgress#1 and MainMenu#2.
    RecordingState(Journal& journal, std::string name, std::function<void()> onEnter)
        : _journal(journal),
          _name(std::move(name) + "#" + std::to_string(++journal.made)),
          _onEnter(std::move(onEnter)) {}
    ~RecordingState() override { _journal.destroyed.push_back(_name); }
    // Recorded so that a call from the machine would show up; the expected lists contain no
    // Initialize or Dispose line.
    void Initialize() override { _journal.lines.push_back(_name + ".Initialize"); }
    void Dispose() override { _journal.lines.push_back(_name + ".Dispose"); }
    void Enter() override {
        _journal.lines.push_back(_name + ".Enter");
        if (_onEnter) _onEnter();
        // Uses members after the hook has run, so the object must still be alive even if the hook
        // changed the state.
        _journal.lines.push_back(_name + ".Entered");
    }
    void Exit() override { _journal.lines.push_back(_name + ".Exit"); }

private:
    Journal& _journal;
    std::string _name;
    std::function<void()> _onEnter;
};

class Factory : public IStatesFactory<GameState> {
public:
    explicit Factory(Journal& journal) : _journal(journal) {}
    std::map<GameState, std::function<void()>> onEnter;
    std::unique_ptr<IGameStateEntity> CreateState(GameState state) override {
        // Gives the tests a change that fails on demand: asking for None throws before any state
        // is made.
        if (state == GameState::None) throw std::runtime_error("no state");
        // A state without a hook gets an empty function from the map, which Enter skips. The state
        // holds its own copy, so hooks have to be set before the change that creates it.
        return std::make_unique<RecordingState>(_journal, ToString(state), onEnter[state]);
    }

private:
    Journal& _journal;
};

TEST(StateMachine, FirstChangeEntersWithoutExit) {
    Journal journal;
    Factory factory(journal);
    GameFSM fsm(factory);
    EXPECT_EQ(fsm.CurrentState(), GameState::None);
    fsm.ChangeState(GameState::Bootstrap);
    EXPECT_THAT(journal.lines, ElementsAre("Bootstrap#1.Enter", "Bootstrap#1.Entered"));
    EXPECT_EQ(fsm.PreviousState(), GameState::None);
}

TEST(StateMachine, NestedChangeFromEnterStandsAndNeverInitialisesStates) {
    Journal journal;
    Factory factory(journal);
    GameFSM fsm(factory);
    // MainMenu is entered in full while LoadProgress is still inside its own Enter, which is why
    // LoadProgress's Entered line comes last.
    factory.onEnter[GameState::LoadProgress] = [&] { fsm.ChangeState(GameState::MainMenu); };
    fsm.ChangeState(GameState::LoadProgress);
    // The exited state finishes its own Enter safely after the nested change.
    EXPECT_THAT(journal.lines, ElementsAre("LoadProgress#1.Enter", "LoadProgress#1.Exit", "MainMenu#2.Enter",
                                           "MainMenu#2.Entered", "LoadProgress#1.Entered"));
    EXPECT_EQ(fsm.CurrentState(), GameState::MainMenu);
    EXPECT_EQ(fsm.PreviousState(), GameState::LoadProgress);
}

TEST(StateMachine, SameStateTwiceMakesTwoObjects) {
    Journal journal;
    Factory factory(journal);
    GameFSM fsm(factory);
    fsm.ChangeState(GameState::Chapter);
    IGameStateEntity* first = fsm.CurrentEntity();
    fsm.ChangeState(GameState::Chapter);
    EXPECT_NE(fsm.CurrentEntity(), first);
    EXPECT_THAT(journal.lines, ElementsAre("Chapter#1.Enter", "Chapter#1.Entered", "Chapter#1.Exit",
                                           "Chapter#2.Enter", "Chapter#2.Entered"));
}

TEST(StateMachine, FactoryErrorComesAfterExitAndBookkeeping) {
    Journal journal;
    Factory factory(journal);
    GameFSM fsm(factory);
    fsm.ChangeState(GameState::MainMenu);
    EXPECT_THROW(fsm.ChangeState(GameState::None), std::runtime_error);
    EXPECT_EQ(journal.lines.back(), "MainMenu#1.Exit");
    // The old state has exited and both names have moved on before the factory throws, so the
    // machine reports the requested None and not MainMenu.
    EXPECT_EQ(fsm.CurrentState(), GameState::None);
    EXPECT_EQ(fsm.PreviousState(), GameState::MainMenu);
}

TEST(StateMachine, StateSurvivesAFailedNestedChangeFromItsOwnEnter) {
    Journal journal;
    Factory factory(journal);
    GameFSM fsm(factory);
    std::vector<std::string> destroyedDuringEnter;
    factory.onEnter[GameState::MainMenu] = [&] {
        // The exception is caught inside the hook, so MainMenu's Enter carries on to its end after
        // its Exit was recorded.
        EXPECT_THROW(fsm.ChangeState(GameState::None), std::runtime_error);
        // Copied while Enter is still running; the journal alone, read afterwards, could not tell
        // when the destruction happened.
        destroyedDuringEnter = journal.destroyed;
    };
    fsm.ChangeState(GameState::MainMenu);
    // The message is evaluated only when the check fails, and then the list has a first element to
    // print.
    EXPECT_TRUE(destroyedDuringEnter.empty()) << "destroyed while its Enter ran: " << destroyedDuringEnter[0];
    EXPECT_THAT(journal.lines, ElementsAre("MainMenu#1.Enter", "MainMenu#1.Exit", "MainMenu#1.Entered"));
    // The state was kept until its Enter had finished, and is gone by the time the outer
    // ChangeState has returned.
    EXPECT_THAT(journal.destroyed, ElementsAre("MainMenu#1"));
    EXPECT_EQ(fsm.CurrentState(), GameState::None);
    EXPECT_EQ(fsm.PreviousState(), GameState::MainMenu);

    // The machine goes on normally after the failed change.
    fsm.ChangeState(GameState::Chapter);
    // Number 2, not 3, because the failed change to None never made an object.
    EXPECT_EQ(journal.lines.back(), "Chapter#2.Entered");
}

TEST(GameStateNames, MembersAndUnknownValues) {
    EXPECT_EQ(ToString(GameState::GameplayState), "GameplayState");
    // A value with no name comes back as its number, so a bad cast stays readable in messages.
    EXPECT_EQ(ToString(static_cast<GameState>(42)), "42");
}

}  // namespace
}  // namespace game
