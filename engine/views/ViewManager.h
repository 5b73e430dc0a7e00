// engine/views: screens, panels and dialogs. A UiView shows and hides an object as a whole (with a
// fade), a Popup is a view with buttons whose actions are set at each opening, and each scene's
// ViewManager finds its views by category and name and its popups by name. CircularScrollList is the
// endless carousel over an IListBank of items shown by IListBox boxes. Depends on ui and widgets.

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Engine;
class Popup;
class UiView;

// Looks up the views and popups of its own scene (one manager per scene, e.g. on the canvas root). It
// reads the scene at Start, putting every view found in its start state, and again whenever a lookup
// misses, so views and popups made later are found too. Views with neither category nor name are left
// out; of two views with the same category and name the first found is used (a warning names both).
class ViewManager : public Component {
public:
    // An unknown view logs an error naming it and changes nothing.
    void Show(std::string_view category, std::string_view name, bool animated);
    void Hide(std::string_view category, std::string_view name, bool animated);
    // False for an unknown view.
    bool IsVisible(std::string_view category, std::string_view name);
    UiView* GetView(std::string_view category, std::string_view name);
    // The category and name of every view shown or showing, in the order the scene holds them.
    std::vector<std::pair<std::string, std::string>> VisibleViews();
    // nullptr when the scene has no popup of that name: absence is normal, so nothing is logged.
    Popup* GetPopup(std::string_view name);

    // Reads the scene's views and popups again (inactive ones included).
    void Rescan();

    // The first active manager (of any loaded scene or the project scene); nullptr when there is none.
    static ViewManager* Find(Engine& engine);

protected:
    void Start() override;

private:
    template <typename T>
    struct Entry {
        T* item;
        std::weak_ptr<const void> alive;
        bool Live() const { return !alive.expired() && !item->IsDestroyed(); }
    };

    UiView* FindView(std::string_view category, std::string_view name) const;
    Popup* FindPopup(std::string_view name) const;
    void EnsureScanned();
    UiView* Lookup(std::string_view category, std::string_view name);

    std::vector<Entry<UiView>> _views;
    std::vector<Entry<Popup>> _popups;
    bool _scanned = false;
};

}  // namespace engine
