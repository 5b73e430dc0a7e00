/*
 * Builds the scene that the collection tests work on and offers helpers to run it and read it
 * back. The constructor makes the canvas, the tab panels and the media viewer, and Create then
 * adds a mediator wired to them with as many galleries as asked for. Step and Settle run frames,
 * and the remaining helpers read what is shown by looking up child objects by name. Those names
 * are set by the builders here, so a builder and its reader must change together.
 */
#include "tests/game/collection/CollectionFixture.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Collection/ButtonS/CollectionImageButton.h"
#include "game/Collection/ButtonS/CollectionVideoButton.h"
#include "game/Collection/ButtonS/DiscriptionCell.h"
#include "game/Collection/ButtonS/SensetivityCellView.h"
#include "game/Collection/CollectionMediator.h"
#include "game/Collection/EnablerCollectionElements.h"
#include "game/Collection/View/CollectionButtonAnimation.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"
#include "tests/support/TestEngine.h"

namespace collection_test {

namespace {

// The sink goes in before the engine is constructed, so messages logged during construction are
// captured too.
engine::EngineConfig Config(std::shared_ptr<engine::MemoryLogSink> sink) {
    engine::EngineConfig config = engine::test::QuietConfig();
    config.logSinks.push_back(std::move(sink));
    return config;
}

// A null parent puts the object at the root of the scene, so the template functions below work
// with or without one.
engine::GameObject& Make(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    return parent ? parent->CreateChild(name) : scene.CreateObject(name);
}

// Builds what photo and video buttons have in common. Names finds the picture through the child
// "Preview", and Locked finds the lock through "Lock".
template <typename T>
T& ItemButton(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    engine::GameObject& object = Make(scene, parent, name);
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
    auto& button = object.AddComponent<T>();
    button.previewImage = object.CreateChild("Preview").AddComponent<engine::Image>();
    button.blockObject = object.CreateChild("Lock");
    return button;
}

// Returns the tab's view and hands the content panel back through the last parameter. The panel
// sits two levels down, under "Scroll", so its parent is not the tab itself.
engine::UiView& Tab(engine::GameObject& parent, const std::string& name, engine::GameObject*& panel) {
    engine::GameObject& object = parent.CreateChild(name);
    auto& view = object.AddComponent<engine::UiView>();
    panel = &object.CreateChild("Scroll").CreateChild("Panel");
    return view;
}

// The background image sits on the button's own object and the caption on a child. The two colours
// differ so that a selected tab can be told from the others.
game::CollectionButtonAnimation& TabButton(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& object = parent.CreateChild(name);
    auto& animation = object.AddComponent<game::CollectionButtonAnimation>();
    animation.bgImage = object.AddComponent<engine::Image>();
    animation.text = object.CreateChild("Caption").AddComponent<engine::Text>();
    animation.selectedColor = engine::Color::Hex(0xe85d8a);
    animation.unselectedColor = engine::Color::Hex(0x241a33);
    return animation;
}

}  // namespace

// Makes a gallery whose ids depend on the episode, so that galleries do not share them: episode 2
// has 211, 212 and 299. Both lists mix an entry with such an id and an entry with 0.
game::CollectionSO Gallery(int episode) {
    const std::string e = std::to_string(episode);
    auto id = [episode](int rest) { return static_cast<std::int32_t>(episode * 100 + rest); };
    game::CollectionSO gallery;
    gallery.Name = "Character " + e;
    gallery.Avatar = {"pictures/ep" + e + "/avatar.png"};
    gallery.Descriprion = "About " + e;
    gallery.FullDescription = {{"Age", "21"}, {"Likes", "Sunsets"}};
    gallery.Images = {{{"p1.png"}, {"p1-thumb.png"}, {720, 1280}, 0},
                      {{"p2.png"}, {"p2-thumb.png"}, {600, 800}, id(11)}};
    gallery.Videos = {{{"v1.png"}, {"tool.png"}, "ep/v1.mp4", id(12)},
                      {{"v2.png"}, {"tool.png"}, "ep/v2.mp4", 0}};
    // The values cover none, some and more than the five stars a rating cell has.
    gallery.Sensetivites = {{"Ears", 0}, {"Neck", 3}, {"Feet", 7}};
    gallery.startVideo = {{"start.png"}, {"tool.png"}, "ep/start.mp4", 0};
    gallery.episodeVideo = {{"end.png"}, {"tool.png"}, "ep/end.mp4", id(99)};
    return gallery;
}

// The engine comes first, as everything else is created in its scene. The pointers stored here
// belong to that scene, and Create later hands many of them to the mediator.
CollectionTest::CollectionTest() : engine(Config(log)) {
    scene = &engine::test::LoadEmptyScene(engine);
    engine::GameObject& root = scene->CreateObject("Canvas");
    root.AddComponent<engine::ViewManager>();
    chapter = &root.CreateChild("Chapter").AddComponent<engine::CanvasGroup>();
    engine::GameObject& view = root.CreateChild("Collection");
    collectionView = &view.AddComponent<engine::UiView>("Lobby", "Collection", false);
    Tab(view, "About", textPanel);
    // The parent of textPanel is "Scroll", so the ratings panel becomes a sibling of the text
    // panel within the same tab.
    sensetivityPanel = &textPanel->Parent()->CreateChild("Ratings");
    Tab(view, "Photos", imagesPanel);
    Tab(view, "Videos", videoPanel);

    engine::GameObject& viewer = root.CreateChild("Viewer");
    engine::GameObject& video = viewer.CreateChild("Video");
    engine::GameObject& image = viewer.CreateChild("Image");
    shownPicture = &image.CreateChild("Picture").AddComponent<engine::Image>();
    screen = &viewer.AddComponent<game::VideoPlayerScreen>();
    screen->SetScreenCanvasGroup(&viewer.AddComponent<engine::CanvasGroup>());
    screen->videoCont = &video;
    screen->imageCont = &image;
    screen->previeImage = shownPicture;
}

CollectionTest::~CollectionTest() = default;

// Needs the canvas and panels from the constructor. A second call would build another gallery
// object and point registry and mediator at the new one.
void CollectionTest::Create(int episodes) {
    engine::GameObject& root = *scene->Find("Canvas");
    engine::GameObject& object = root.CreateChild("Gallery");
    // The object stays inactive until all the fields are set and is activated on the last line, so
    // nothing that runs on activation meets a half-wired mediator.
    object.SetActive(false);
    registry = &object.AddComponent<game::EnablerCollectionElements>();
    mediator = &object.AddComponent<game::CollectionMediator>();
    game::CollectionMediator& m = *mediator;
    engine::GameObject& header = root.CreateChild("Header");
    m.avatar = header.AddComponent<engine::Image>();
    m.label = header.CreateChild("Name").AddComponent<engine::Text>();
    m.description = header.CreateChild("Description").AddComponent<engine::Text>();
    m.imagesPanel = imagesPanel;
    m.videoPanel = videoPanel;
    m.textPanel = textPanel;
    m.sensetivityPanel = sensetivityPanel;
    m.aboutButton = TabButton(header, "TabAbout");
    m.imageButton = TabButton(header, "TabPhotos");
    m.videoButton = TabButton(header, "TabVideos");
    // A template is a name and a function that builds a fresh object under the given parent. The
    // functions capture nothing, so they do not depend on the fixture staying in place.
    m.imageTemplate = {"Photo", [](engine::Scene& s, engine::GameObject* p) -> game::CollectionImageButton& {
                           return ItemButton<game::CollectionImageButton>(s, p, "Photo");
                       }};
    // A video button is the common button plus a "Tool" child, the one the Tool helper looks up.
    m.videoTemplate = {"Video", [](engine::Scene& s, engine::GameObject* p) -> game::CollectionVideoButton& {
                           auto& button = ItemButton<game::CollectionVideoButton>(s, p, "Video");
                           button.toolImage =
                               button.gameObject().CreateChild("Tool").AddComponent<engine::Image>();
                           return button;
                       }};
    m.discriprionTemplate = {"Line", [](engine::Scene& s, engine::GameObject* p) -> game::DiscriptionCell& {
                                 engine::GameObject& line = Make(s, p, "Line");
                                 auto& cell = line.AddComponent<game::DiscriptionCell>();
                                 cell.key = line.CreateChild("Key").AddComponent<engine::Text>();
                                 cell.value = line.CreateChild("Value").AddComponent<engine::Text>();
                                 return cell;
                             }};
    m.sensetivityTemplate = {
        "Rating", [](engine::Scene& s, engine::GameObject* p) -> game::SensetivityCellView& {
            engine::GameObject& rating = Make(s, p, "Rating");
            auto& cell = rating.AddComponent<game::SensetivityCellView>();
            cell.Discriprion = rating.CreateChild("Label").AddComponent<engine::Text>();
            // The stars are named Star0 to Star4 and start switched off, so a star that is on was
            // lit by the code under test. Stars reads them by these names.
            for (int i = 0; i < 5; ++i) {
                engine::GameObject& star = rating.CreateChild("Star" + std::to_string(i));
                star.SetActive(false);
                cell.stars.emplace_back(star);
            }
            return cell;
        }};
    // Episodes count from 1 but the list from 0, so allEpisodes[0] holds Gallery(1). With 0
    // episodes the list stays empty.
    for (int e = 1; e <= episodes; ++e)
        m.allEpisodes.push_back(std::make_shared<game::CollectionSO>(Gallery(e)));
    m.Chapter = chapter;
    m.mediaScreen = screen;
    object.SetActive(true);
}

void CollectionTest::Step(float seconds) {
    engine.Frame(seconds);
}

// Counts time in sixtieths of a second and runs one default step for each, so 0.5 takes about 30
// frames. Many small frames let animations and delayed work pass through their stages, which one
// long frame might skip. Zero or less runs none.
void CollectionTest::Settle(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) Step();
}

// Gives the sprite names of the previews in the order of the objects, not the objects' own names.
// Each object must have a "Preview" child with an image, as ItemButton makes.
std::vector<std::string> CollectionTest::Names(const std::vector<engine::GameObject*>& objects) const {
    std::vector<std::string> names;
    names.reserve(objects.size());
    for (engine::GameObject* object : objects)
        names.push_back(object->Find("Preview")->GetComponent<engine::Image>()->sprite);
    return names;
}

// Reads the lock's own flag, so the answer is the same when the button sits on a hidden tab.
bool CollectionTest::Locked(const engine::GameObject& button) {
    return button.Find("Lock")->ActiveSelf();
}

// The result has five entries, from Star0 to Star4, so a test can check which stars are lit as
// well as how many.
std::vector<bool> CollectionTest::Stars(const engine::GameObject& cell) const {
    std::vector<bool> lit;
    lit.reserve(5);
    for (int i = 0; i < 5; ++i) lit.push_back(cell.Find("Star" + std::to_string(i))->ActiveSelf());
    return lit;
}

// Only for buttons built by the video template, as photo buttons have no "Tool" child to
// dereference.
engine::Image& CollectionTest::Tool(const engine::GameObject& button) const {
    return *button.Find("Tool")->GetComponent<engine::Image>();
}

}  // namespace collection_test
