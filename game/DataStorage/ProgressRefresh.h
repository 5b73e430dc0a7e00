#pragma once

namespace game {

struct EpisodesListAsset;
struct PlayerProgress;

// Brings what the authors wrote into a live progress after the content was read again, keeping what
// the player did: titles, face clips, areas and reward sets are taken from the authored episodes, and
// each chapter's background and each point's place, area and rewards are taken by id. Chapters, points
// and episodes the progress lacks are added, not yet done; ones the authors removed stay, so a won
// area is never lost.
void RefreshAuthored(PlayerProgress& progress, const EpisodesListAsset& authored);

}  // namespace game
