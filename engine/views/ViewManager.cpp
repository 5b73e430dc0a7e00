/*
 * Keeps lists of the scene's views and popups and answers lookups from them. The first use scans
 * the scene, and a lookup that misses scans once more before giving up, which is how objects
 * created later are found. Each entry carries a lifetime handle beside its raw pointer, and
 * lookups test it first, so entries of destroyed objects are skipped until the next scan drops
 * them. Show, Hide and IsVisible go through Lookup and then act on the view itself.
 */
#include "engine/views/ViewManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/views/Popup.h"
#include "engine/views/UiView.h"

namespace engine {

namespace {

std::string Key(std::string_view category, std::string_view name) {
    return "'" + std::string(category) + "/" + std::string(name) + "'";
}

bool Keyed(const UiView& view) {
    return !view.category.empty() || !view.name.empty();
}

}  // namespace

void ViewManager::Start() {
    EnsureScanned();
}

void ViewManager::EnsureScanned() {
    if (!_scanned) Rescan();
}

void ViewManager::Rescan() {
    _scanned = true;
    Engine& eng = engine();
    const Scene* own = &scene();

    std::vector<Entry<UiView>> views;
    for (UiView* view : eng.FindObjectsOfType<UiView>(true)) {
        if (&view->scene() != own || !Keyed(*view)) continue;
        // Views already in the previous list are not checked for duplicates, so repeated scans
        // after misses do not log the same warning again.
        const bool known =
            std::any_of(_views.begin(), _views.end(), [&](const auto& e) { return e.item == view; });
        if (!known) {
            auto first = std::find_if(views.begin(), views.end(), [&](const auto& e) {
                return e.item->category == view->category && e.item->name == view->name;
            });
            if (first != views.end())
                eng.GetLog().Warning("ViewManager: views on '" + first->item->gameObject().Name() +
                                     "' and '" + view->gameObject().Name() + "' are both " +
                                     view->Describe() + "; the first is used");
        }
        // A duplicate is kept in the list too: FindView returns the first live match, so the
        // second takes over once the first is destroyed.
        views.push_back({view, view->Lifetime()});
    }
    _views = std::move(views);

    _popups.clear();
    for (Popup* popup : eng.FindObjectsOfType<Popup>(true))
        if (&popup->scene() == own) _popups.push_back({popup, popup->Lifetime()});

    // Views on inactive objects never run their own Start, so their start state is settled here.
    for (auto& e : _views) e.item->ApplyStartState();
    // View() adds a hidden view to a popup that lacks one. This loop is needed besides the one
    // above because a popup's view may have no category or name, and then it is not in _views.
    for (auto& e : _popups) e.item->View().ApplyStartState();
}

UiView* ViewManager::FindView(std::string_view category, std::string_view name) const {
    for (const auto& e : _views)
        if (e.Live() && e.item->category == category && e.item->name == name) return e.item;
    return nullptr;
}

Popup* ViewManager::FindPopup(std::string_view name) const {
    for (const auto& e : _popups)
        if (e.Live() && e.item->name == name) return e.item;
    return nullptr;
}

UiView* ViewManager::Lookup(std::string_view category, std::string_view name) {
    // Views without a key are never listed, so this request could only miss; returning early saves
    // a pointless scan.
    if (category.empty() && name.empty()) return nullptr;
    EnsureScanned();
    if (UiView* view = FindView(category, name)) return view;
    // Every miss costs a full scan of the scene, so asking each frame for a view that does not
    // exist is expensive.
    Rescan();
    return FindView(category, name);
}

UiView* ViewManager::GetView(std::string_view category, std::string_view name) {
    return Lookup(category, name);
}

Popup* ViewManager::GetPopup(std::string_view name) {
    EnsureScanned();
    if (Popup* popup = FindPopup(name)) return popup;
    // As in Lookup, a second miss after the fresh scan is final.
    Rescan();
    return FindPopup(name);
}

void ViewManager::Show(std::string_view category, std::string_view name, bool animated) {
    if (UiView* view = Lookup(category, name)) {
        view->Show(animated);
        return;
    }
    engine().GetLog().Error("ViewManager: cannot show " + Key(category, name) + ": scene '" + scene().Name() +
                            "' has no such view");
}

void ViewManager::Hide(std::string_view category, std::string_view name, bool animated) {
    if (UiView* view = Lookup(category, name)) {
        view->Hide(animated);
        return;
    }
    engine().GetLog().Error("ViewManager: cannot hide " + Key(category, name) + ": scene '" + scene().Name() +
                            "' has no such view");
}

bool ViewManager::IsVisible(std::string_view category, std::string_view name) {
    UiView* view = Lookup(category, name);
    return view && view->IsVisible();
}

std::vector<std::pair<std::string, std::string>> ViewManager::VisibleViews() {
    // Scans only if nothing has yet, so views created since the last scan are absent from the
    // result until a lookup misses or Rescan is called.
    EnsureScanned();
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& e : _views)
        if (e.Live() && e.item->IsVisible()) shown.emplace_back(e.item->category, e.item->name);
    return shown;
}

ViewManager* ViewManager::Find(Engine& engine) {
    return engine.FindObjectOfType<ViewManager>();
}

}  // namespace engine
