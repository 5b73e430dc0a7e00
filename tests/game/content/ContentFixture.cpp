/*
 * Builds a small but complete set of game content in memory: JSON documents in one map and media
 * bytes in another, both keyed by path inside the content folder. The constructor fills the maps,
 * and Write puts them on disk under a given folder. The documents refer to each other and to the
 * media by path and id, so an entry and the places that name it have to change together. The media
 * are tiny clips, pictures and sounds that ffmpeg makes on first use and that all fixtures in the
 * process share.
 */
#include "ContentFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace content_test {

using nlohmann::ordered_json;

namespace {

// A point ties two other tables together: area must be the id of an entry in girlAreas, and
// collection the id of one in collections.
ordered_json Point(int id, float x, float y, int area, int collection) {
    return {
        {"id", id}, {"screenPos", {{"x", x}, {"y", y}}}, {"girlAreaId", area}, {"collectionsId", collection}};
}

// The file names follow from the id: area 2 gets ep1/area-2-idle.mp4 and the icon
// pictures/ep1/area-2.png. The constructor lists the same names again for the media, so the
// pattern here and those lists must agree.
ordered_json Area(int id, const char* name, bool showFace) {
    const std::string a = "ep1/area-" + std::to_string(id);
    return {{"name", name},
            {"id", id},
            {"pathIdleVideo", a + "-idle.mp4"},
            {"pathSmileVideo", a + "-smile.mp4"},
            {"pathFinalVideo", a + "-final.mp4"},
            {"icon", "pictures/" + a + ".png"},
            {"showFace", showFace}};
}

// A reward may come without a path of its own, as reward 1 does; it then has just its icon.
ordered_json Reward(int id, int type, const std::string& icon, const std::string& path = "") {
    return {{"id", id}, {"itemType", type}, {"icon", icon}, {"path", path}};
}

// Runs ffmpeg through the shell and returns the bytes of the file it made. The output file goes
// last on the command line, and its extension tells ffmpeg which container to write, so name needs
// the right one.
std::string Make(const TempFolder& folder, const std::string& name, const std::string& arguments) {
    const std::filesystem::path file = folder.Path() / name;
    const std::string command = "ffmpeg -nostdin -v error -y " + arguments + " '" + file.string() + "'";
    // The status is also non-zero when the shell cannot find ffmpeg, so a machine without it stops
    // here with the command in the message.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make a test file: " + command);
    // Read in binary mode, so the bytes stay exactly as ffmpeg wrote them.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

const MediaSamples& MediaSamples::Get() {
    // Made once per process on the first call, and later calls cost nothing. If Make throws, the
    // static stays unset and the next call tries again. The samples hold the bytes themselves, so
    // they do not depend on the folder after the lambda returns.
    static const MediaSamples samples = [] {
        const TempFolder folder("content-media");
        MediaSamples made;
        // 0.2 seconds at 10 frames a second gives two frames of 32x32, which keeps encoding and
        // decoding quick. The faststart flag puts the index at the front of the file.
        made.video = Make(folder, "clip.mp4",
                          "-f lavfi -i color=c=navy:s=32x32:r=10:d=0.2 -c:v libx264 -pix_fmt yuv420p "
                          "-movflags +faststart");
        made.picture = Make(folder, "picture.png", "-f lavfi -i color=c=teal:s=8x8 -frames:v 1");
        made.sound = Make(folder, "sound.ogg", "-f lavfi -i sine=frequency=440:duration=0.1 -c:a libvorbis");
        // An mp4 file with a sound track and no picture track: a valid container that still has no
        // video to show.
        made.soundOnlyVideo =
            Make(folder, "sound.mp4", "-f lavfi -i sine=frequency=440:duration=0.2 -c:a aac");
        return made;
    }();
    return samples;
}

ContentFixture::ContentFixture() {
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, and into an array otherwise. The number of braces therefore decides the shape
    // of the document; an object needs a pair of its own around its members.
    files["settings/game-settings.json"] = {{"gameSettings",
                                             {{"mainSettings",
                                               {{"firstSceneName", "Initial"},
                                                {"gameSceneName", "Gameplay Tap"},
                                                {"lobbySceneName", "Lobby"},
                                                {"defaultEpisodes", "episodes/episodes.json"}}}}}};
    // Names the episode document by its key in this same map. ordered_json::array states outright
    // that a list is meant, even with a single entry.
    files["episodes/episodes.json"] = {{"episodeAssets", ordered_json::array({"episodes/ep1/episode.json"})}};
    files["episodes/ep1/face.json"] = {{"pathIdle", "ep1/face-idle.mp4"},
                                       {"pathLightSmile", "ep1/face-light.mp4"},
                                       {"pathHardSmile", "ep1/face-hard.mp4"}};
    // The collection ids are made of the chapter and the point: point 2 of chapter 1 gives 12,
    // point 1 of chapter 3 gives 31. Each of the four points has its entry in collections, and the
    // areas they use, 1 and 2, are both in girlAreas.
    files["episodes/ep1/episode.json"] = {
        {"episodeData",
         {{"episodeTitle", "Episode 1 · Test Garden"},
          {"id", 1},
          {"faceVideos", "episodes/ep1/face.json"},
          {"chapters",
           ordered_json::array({{{"id", 1},
                                 {"backVideoPath", "ep1/chapter-1.mp4"},
                                 {"points", ordered_json::array({Point(1, 0.28f, 0.36f, 1, 11),
                                                                 Point(2, 0.65f, 0.625f, 2, 12)})}},
                                {{"id", 2},
                                 {"backVideoPath", "ep1/chapter-2.mp4"},
                                 {"points", ordered_json::array({Point(1, 0.5f, 0.5f, 2, 21)})}},
                                {{"id", 3},
                                 {"backVideoPath", "ep1/chapter-3.mp4"},
                                 {"points", ordered_json::array({Point(1, 0.5f, 0.5f, 1, 31)})}}})},
          {"collections",
           ordered_json::array(
               {{{"id", 11}, {"items", ordered_json::array({Reward(1, 1, "pictures/ep1/photo-1.png")})}},
                {{"id", 12},
                 {"items", ordered_json::array(
                               {Reward(2, 2, "pictures/ep1/video-1.png", "ep1/gallery-1.mp4"),
                                Reward(3, 1, "pictures/ep1/photo-1.png", "pictures/ep1/photo-1-full.png")})}},
                {{"id", 21}, {"items", ordered_json::array({Reward(4, 3, "pictures/ep1/tool-1.png")})}},
                {{"id", 31}, {"items", ordered_json::array({Reward(5, 1, "pictures/ep1/photo-1.png")})}}})},
          {"girlAreas", ordered_json::array({Area(1, "Left hand", false), Area(2, "Hair", true)})}}}};

    ordered_json sounds = ordered_json::array();
    const std::pair<const char*, const char*> rows[] = {
        {"Default", "audio/sfx/default.ogg"},   {"BackMusic", "audio/music/back.ogg"},
        {"ButtonClick", "audio/sfx/click.ogg"}, {"CloseWindow", "audio/sfx/close-window.ogg"},
        {"Episode1", "audio/music/e1.ogg"},     {"Episode1Gameplay", "audio/music/e1-play.ogg"},
        {"Episode2", "audio/music/e2.ogg"},     {"Episode2Gameplay", "audio/music/e2-play.ogg"},
        {"Episode3", "audio/music/e3.ogg"},     {"Episode3Gameplay", "audio/music/e3-play.ogg"},
        {"Episode4", "audio/music/e4.ogg"},     {"Episode4Gameplay", "audio/music/e4-play.ogg"},
        {"Tap", "audio/sfx/tap.ogg"},           {"Popup", "audio/sfx/popup.ogg"},
        {"Win", "audio/sfx/win.ogg"},
    };
    // One pass adds the row and the file it names, so a sound added to rows cannot lack its clip.
    // Sound paths are used as they stand, without the folder that videos get.
    for (const auto& [key, clip] : rows) {
        sounds.push_back({{"key", key}, {"clip", clip}});
        media[clip] = MediaSamples::Get().sound;
    }
    files["audio/sounds.json"] = {{"sounds", sounds}};

    // These are the videos the episode names, plus the preview clip that the lobby's open card
    // uses further down.
    for (const char* video :
         {"ep1/face-idle.mp4", "ep1/face-light.mp4", "ep1/face-hard.mp4", "ep1/chapter-1.mp4",
          "ep1/chapter-2.mp4", "ep1/chapter-3.mp4", "ep1/area-1-idle.mp4", "ep1/area-1-smile.mp4",
          "ep1/area-1-final.mp4", "ep1/area-2-idle.mp4", "ep1/area-2-smile.mp4", "ep1/area-2-final.mp4",
          "ep1/gallery-1.mp4", "ep1/preview.mp4"}) {
        // Documents name videos without the StreamingAssets folder while the files lie inside it:
        // ep1/chapter-1.mp4 is stored as StreamingAssets/ep1/chapter-1.mp4.
        media[std::string("StreamingAssets/") + video] = MediaSamples::Get().video;
    }
    // Pictures, unlike videos, are stored under exactly the path that the documents give.
    for (const char* picture :
         {"pictures/ep1/area-1.png", "pictures/ep1/area-2.png", "pictures/ep1/photo-1.png",
          "pictures/ep1/photo-1-full.png", "pictures/ep1/video-1.png", "pictures/ep1/tool-1.png"}) {
        media[picture] = MediaSamples::Get().picture;
    }

    // The lobby: one open card with a preview and a locked one, the point and strip pictures.
    files["lobby/lobby.json"] = {
        {"items",
         {{{"EpisodeId", 1},
           {"Icon", "pictures/ui/card.png"},
           {"Title", "One"},
           {"VideoPath", "ep1/preview.mp4"}},
          {{"EpisodeId", 2}, {"Icon", "pictures/ui/card.png"}, {"Title", "Soon"}, {"IsLocked", true}}}},
        {"audioKeys", {"Episode1"}},
        {"card", {{"background", "pictures/ui/panel.png"}, {"lockedNameColor", "#A89BB8"}}},
        {"point", {{"glow", "pictures/ui/glow.png"}}},
        {"strip",
         {{"start", "pictures/ui/panel.png"},
          {"end", "pictures/ui/panel.png"},
          {"line", "pictures/ui/panel.png"},
          {"lineFill", "pictures/ui/panel.png"},
          {"normalIcon", "pictures/ui/panel.png"},
          {"markedIcon", "pictures/ui/panel.png"}}},
        {"swipeSound", "audio/sfx/click.ogg"}};
    // The gameplay documents below use these three pictures as well, so taking one away breaks
    // more than the lobby.
    for (const char* picture : {"pictures/ui/card.png", "pictures/ui/panel.png", "pictures/ui/glow.png"})
        media[picture] = MediaSamples::Get().picture;

    // The gameplay scene's tuning and art; episode 1's area point 2 of chapter 1 is a drag area.
    files["gameplay/tap.json"] = {
        {"FreeplayProgressSettings",
         {{"firstFill", 0.05}, {"fillDelta", 0.05}, {"decreaseSpeed", 0.1}, {"fillDeltaByDrag", 0.06}}},
        {"DragSOEpisodes", {{"Episodes", {112}}}},
        {"progressBars", {"pictures/ui/panel.png", "pictures/ui/panel.png"}},
        {"colors", {"#FF8F5A", "#5AB4FF"}},
        {"startText", {"Tap!", "Drag!"}},
        {"marker", "pictures/ui/glow.png"},
        {"dragHandle", "pictures/ui/glow.png"},
        {"feedback", {{"particleSprite", "pictures/ui/glow.png"}}},
        {"contentTypeToIcons",
         {{{"type", 1}, {"sprite", "pictures/ui/card.png"}, {"width", 210}, {"height", 280}},
          {{"type", 2}, {"sprite", "pictures/ui/card.png"}, {"width", 280}, {"height", 210}}}}};

    // The gallery of episode 1: an open photo and one won with area 1 of chapter 1, the start video,
    // one video won with chapter 2's area, the episode video.
    // Files of its own, so that a fault of the episode's media is reported once.
    auto video = [](const char* path, int id) {
        // The type is spelled out because a lambda cannot deduce its return type from a bare
        // braced list.
        return ordered_json{{"Image", "pictures/ep1/g-video.png"},
                            {"Tool", "pictures/ep1/g-tool.png"},
                            {"Path", path},
                            {"ID", id}};
    };
    // Photos differ just in their id and share both picture files. The id decides how one is come
    // by: 0 is open, and 111 is episode 1, chapter 1, point 1.
    auto photo = [](int id) {
        return ordered_json{{"Image", "pictures/ep1/g-photo.png"},
                            {"PreviewImage", "pictures/ep1/g-thumb.png"},
                            {"Size", {{"width", 900}, {"height", 1600}}},
                            {"ID", id}};
    };
    files["lobby/collection.json"] = {{"allEpisodes", {"episodes/ep1/gallery.json"}}};
    // The video id 121 reads the same way: episode 1, chapter 2, point 1. The start video has 0
    // like the open photo, and the episode video has 199, which matches no point of this episode.
    files["episodes/ep1/gallery.json"] = {{"Name", "One"},
                                          {"Avatar", "pictures/ep1/g-avatar.png"},
                                          {"Descriprion", "The first"},
                                          {"FullDescription", {{{"Key", "Age"}, {"Value", "21"}}}},
                                          {"Images", {photo(0), photo(111)}},
                                          {"Videos", {video("ep1/g-video.mp4", 121)}},
                                          {"Sensetivites", {{{"Key", "Hands"}, {"Value", 5}}}},
                                          {"startVideo", video("ep1/g-start.mp4", 0)},
                                          {"episodeVideo", video("ep1/g-end.mp4", 199)}};
    // The same three clips that the gallery names, again with the StreamingAssets folder in front.
    for (const char* clip : {"StreamingAssets/ep1/g-video.mp4", "StreamingAssets/ep1/g-start.mp4",
                             "StreamingAssets/ep1/g-end.mp4"})
        media[clip] = MediaSamples::Get().video;
    for (const char* picture :
         {"pictures/ep1/g-video.png", "pictures/ep1/g-tool.png", "pictures/ep1/g-photo.png",
          "pictures/ep1/g-thumb.png", "pictures/ep1/g-avatar.png"})
        media[picture] = MediaSamples::Get().picture;
    // The v has two samples, one drawn from each end: (0,0), (50,100), (100,0), and back from
    // (100,0) with the bend at 90. Each inner pair starts with a number, so the library keeps it
    // as an array and does not take it for an object member.
    files["gestures/patterns.json"] = {
        {"patterns",
         {{{"id", "v"}, {"samples", {{{{0, 0}, {50, 100}, {100, 0}}}, {{{100, 0}, {50, 90}, {0, 0}}}}}},
          {{"id", "line"}, {"samples", {{{{0, 0}, {100, 0}}}}}}}}};

    // The gesture scenes: the bar, a pattern file, and a clip set for each area.
    files["gameplay/gesture.json"] = {
        {"FreeplayProgressSettings",
         {{"firstFill", 0.05}, {"fillDelta", 0.2}, {"decreaseSpeed", 0.02}, {"fillDeltaByDrag", 0.2}}},
        {"progressBars", {"pictures/ui/panel.png", "pictures/ui/panel.png"}},
        {"colors", {"#FF8FB3", "#FF8FB3"}},
        {"startText", {"Draw!", "Draw!"}},
        {"marker", "pictures/ui/glow.png"},
        {"patterns", "gestures/patterns.json"},
        {"acceptThreshold", 0.75},
        {"videoAreas",
         {{{"episode", 1}, {"area", 1}, {"videoAreaData", "episodes/ep1/video-areas/area-1.json"}},
          {{"episode", 1}, {"area", 2}, {"videoAreaData", "episodes/ep1/video-areas/area-2.json"}}}}};
    // Writes the two clip set documents that videoAreas names above, together with their clips. An
    // area added there needs its number in this list too.
    for (int area : {1, 2}) {
        // For area 1 the prefix is ep1/split-1-, which gives clips such as ep1/split-1-idle.mp4.
        // They are separate from the area-1 clips that the episode itself names.
        const std::string prefix = "ep1/split-" + std::to_string(area) + "-";
        files["episodes/ep1/video-areas/area-" + std::to_string(area) + ".json"] = {
            {"idle", prefix + "idle.mp4"},
            {"smile", prefix + "smile.mp4"},
            {"smileReverse", prefix + "smile-reverse.mp4"},
            {"laughter", prefix + "laughter.mp4"},
            {"end", prefix + "end.mp4"}};
        // These are the file name endings, not the document's keys: the key smileReverse goes with
        // the file ending smile-reverse. The list has to match the names in the document just
        // above.
        for (const char* layer : {"idle", "smile", "smile-reverse", "laughter", "end"})
            media["StreamingAssets/" + prefix + layer + ".mp4"] = MediaSamples::Get().video;
    }
}

// Writes the maps as they are at the time of the call, so a change made to them later needs
// another Write. Documents are indented by two spaces and media bytes go out unchanged. The
// fixture itself is not altered and can fill several folders.
void ContentFixture::Write(const TempFolder& folder) const {
    for (const auto& [path, document] : files) folder.Write(path, document.dump(2));
    for (const auto& [path, bytes] : media) folder.Write(path, bytes);
}

}  // namespace content_test
