/*
 * Finds the content folder, the window icon and the program's own folder. The versions that take
 * lists of places work from their parameters and the disk alone; the shorter overloads feed them
 * ProgramDir and the paths fixed at build time. Order decides: the first place that fits wins, and
 * a place that can't be read is passed over rather than thrown about.
 */
#include "app/ContentLookup.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "app/BuildInfo.h"

namespace reelplay {

// Lists the whole of `looked`, which LookUpContent fills with every place even when an early one
// matched, so the lines are true only of a lookup that found nothing.
std::vector<std::string> ContentLookup::Problems() const {
    std::vector<std::string> problems;
    for (const std::filesystem::path& place : looked)
        problems.push_back(place.string() + ": content folder not found");
    return problems;
}

std::vector<std::filesystem::path> ContentPlaces(const std::filesystem::path& programDir,
                                                 const std::filesystem::path& contentFromProgramDir,
                                                 const std::filesystem::path& installedContentDir) {
    std::vector<std::filesystem::path> places;
    auto add = [&places](const std::filesystem::path& place) {
        // Normalising is done on the text alone, without the disk, so /opt/x/bin/../share and
        // /opt/x/share count as one place.
        const std::filesystem::path normal = place.lexically_normal();
        if (std::find(places.begin(), places.end(), normal) == places.end()) places.push_back(normal);
    };
    if (!programDir.empty()) {
        add(programDir / "content");
        if (!contentFromProgramDir.empty()) add(programDir / contentFromProgramDir);
    }
    if (!installedContentDir.empty()) add(installedContentDir);
    return places;
}

ContentLookup LookUpContent(const std::filesystem::path& given,
                            const std::vector<std::filesystem::path>& places) {
    // A given folder is returned unchecked, so Found() is true for it even if it doesn't exist.
    if (!given.empty()) return {given, {given}};
    ContentLookup lookup;
    lookup.looked = places;
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        if (std::filesystem::is_directory(place, error)) {
            // A build's link to the checkout's folder: its messages name the folder the author edits.
            lookup.folder = place;
            // is_directory has followed the link already, so a dangling one never gets here. A
            // relative target counts from the link's own folder: /b/content pointing to
            // ../src/content gives /src/content. An absolute target replaces the parent when
            // joined, and if the link can't be read the place itself is kept.
            if (std::filesystem::is_symlink(place, error)) {
                const std::filesystem::path target = std::filesystem::read_symlink(place, error);
                if (!error) lookup.folder = (place.parent_path() / target).lexically_normal();
            }
            break;
        }
    }
    return lookup;
}

ContentLookup LookUpContent(const std::filesystem::path& given) {
    // Answers before ProgramDir is asked, as the places would not be used.
    if (!given.empty()) return LookUpContent(given, {});
    return LookUpContent(given,
                         ContentPlaces(ProgramDir(), std::filesystem::path(build::ContentFromProgramDir),
                                       std::filesystem::path(build::InstalledContentDir)));
}

std::filesystem::path FindWindowIcon(const std::filesystem::path& programDir,
                                     const std::vector<std::filesystem::path>& fromProgramDir,
                                     const std::filesystem::path& installed) {
    std::vector<std::filesystem::path> places;
    // With the program's folder unknown, relative paths would be looked up from the working
    // folder, so they are left out and just the installed icon remains.
    if (!programDir.empty())
        for (const std::filesystem::path& relative : fromProgramDir)
            if (!relative.empty()) places.push_back((programDir / relative).lexically_normal());
    if (!installed.empty()) places.push_back(installed);
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        if (std::filesystem::is_regular_file(place, error)) return place;
    }
    return {};
}

std::filesystem::path FindWindowIcon() {
    return FindWindowIcon(ProgramDir(),
                          {std::filesystem::path(build::BuildIconFromProgramDir),
                           std::filesystem::path(build::IconFromProgramDir)},
                          std::filesystem::path(build::InstalledIcon));
}

std::filesystem::path ProgramDir() {
    // SDL asks the system (/proc/self/exe on Linux), which works before SDL starts.
    const std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
    if (!base) return {};
    std::filesystem::path dir(base.get());  // ends in a separator
    // Drops the final separator: "/opt/game/bin/" has no file name, and its parent path is
    // "/opt/game/bin".
    if (!dir.has_filename()) dir = dir.parent_path();
    return dir.lexically_normal();
}

}  // namespace reelplay
