/*
 * Checks how the in-game media control runs three real players: the idle video, the smile video
 * and an optional face video. The setup calls open the media, PlaySecondary and PlayFaceSmile
 * start a smile, and PlayMain goes back to idle. The scene is stepped between a call and the
 * checks of playback. The control touches the face player only while the current area has a face
 * video, because something else may be using it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/media/IMediaControl.h"
#include "engine/media/StreamingPlayer.h"
#include "game/Gameplay/Video/Streaming/InGameMediaControl.h"
#include "tests/engine/media/MediaFixture.h"

namespace game {
namespace {

class InGameMediaControlTest : public engine::test::MediaTest {
protected:
    InGameMediaControlTest() {
        main = &Player("Main");
        secondary = &Player("Secondary");
        face = &Player("Face");
        container = &scene->CreateObject("FaceScreen");
        control = &scene->CreateObject("InGameMedia").AddComponent<InGameMediaControl>();
        control->SetPlayers(main, secondary, face);
        control->SetFaceScreenContainer(container);
        // Only the hard smile has a different file, so the path opened on the face player tells
        // which of the three was picked.
        asset->pathIdle = "tone.mp4";
        asset->pathLightSmile = "tone.mp4";
        asset->pathHardSmile = "long.mp4";
    }
    engine::StreamingPlayer& Player(const std::string& name) {
        auto& player = scene->CreateObject(name).AddComponent<engine::StreamingPlayer>();
        player.SetTargetSurface(surface);
        return player;
    }
    // The gameplay scene's setup: idle looping and playing, smile held at 1 s.
    void SetupScene(bool faceOn) {
        // The flags are looping and autoplay: both videos loop, but only the main one starts by
        // itself.
        control->SetupMain("long.mp4", true, true);
        control->SetupSecondary("long.mp4", true, false);
        control->SetupFace(faceOn, asset);
        Steps(3);
    }

    // Plain pointers to objects and components made in the scene; the fixture does not own them
    // through these.
    engine::StreamingPlayer* main = nullptr;
    engine::StreamingPlayer* secondary = nullptr;
    engine::StreamingPlayer* face = nullptr;
    engine::GameObject* container = nullptr;
    InGameMediaControl* control = nullptr;
    std::shared_ptr<FaceVideoAsset> asset = std::make_shared<FaceVideoAsset>();
};

TEST_F(InGameMediaControlTest, SetupOpensTheThreePlayers) {
    SetupScene(true);
    EXPECT_TRUE(main->IsLooping());
    EXPECT_TRUE(main->Control()->IsPlaying());
    EXPECT_TRUE(secondary->IsLooping());
    EXPECT_FALSE(secondary->Control()->IsPlaying());
    // The smile waits at 1 s, not at its start. The tolerance is a thirtieth of a second.
    EXPECT_NEAR(secondary->Control()->CurrentTime(), 1.0, 1.0 / 30);
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_TRUE(control->HasFaceVideo());
    EXPECT_EQ(face->MediaPath(), "long.mp4");  // the hard smile, without autoplay
    EXPECT_FALSE(face->Control()->IsPlaying());
}

TEST_F(InGameMediaControlTest, ASmileAndBackToIdle) {
    SetupScene(true);
    control->PlaySecondary();
    control->PlayFaceSmile();
    Steps(6);
    // The main is paused and not stopped, which is how PlayMain can later tell that a smile
    // interrupted it.
    EXPECT_TRUE(main->Control()->IsPaused());
    EXPECT_TRUE(secondary->Control()->IsPlaying());
    EXPECT_GT(secondary->Control()->CurrentTime(), 1.1);
    EXPECT_TRUE(face->Control()->IsPlaying());

    // Undoes the smile in one call: the secondary stops and returns to 1 s, the face stops, and
    // the main starts over.
    control->PlayMain();
    Step();
    EXPECT_FALSE(secondary->Control()->IsPlaying());
    EXPECT_NEAR(secondary->Control()->CurrentTime(), 1.0, 1.0 / 30);
    EXPECT_FALSE(face->Control()->IsPlaying());
    EXPECT_LT(main->Control()->CurrentTime(), 0.1);
    // The idle loop the smile paused plays on from its start.
    EXPECT_TRUE(main->Control()->IsPlaying());
    Steps(6);
    EXPECT_GT(main->Control()->CurrentTime(), 0.1);
}

TEST_F(InGameMediaControlTest, PlayMainWithoutASmileOnlyRewindsTheMain) {
    SetupScene(true);
    // Started directly and not through the control, so no smile is under way as far as the control
    // knows.
    face->Control()->Play();
    Steps(10);
    // Taken before PlayMain, so the later time shows that the face was neither stopped nor
    // rewound.
    const double faceTime = face->Control()->CurrentTime();
    control->PlayMain();
    Step();
    EXPECT_LT(main->Control()->CurrentTime(), 0.1);
    EXPECT_NEAR(secondary->Control()->CurrentTime(), 1.0, 1.0 / 30);
    EXPECT_TRUE(face->Control()->IsPlaying());
    EXPECT_GT(face->Control()->CurrentTime(), faceTime);
}

TEST_F(InGameMediaControlTest, PlaySecondaryLeavesAMainThatDoesNotPlayAlone) {
    SetupScene(false);
    // A stopped main is not playing, so PlaySecondary has nothing to pause and must leave its
    // state and time as they are.
    main->Control()->Stop();
    Step();
    const double mainTime = main->Control()->CurrentTime();
    control->PlaySecondary();
    Steps(3);
    EXPECT_FALSE(main->Control()->IsPlaying());
    EXPECT_FALSE(main->Control()->IsPaused());  // stopped, not turned into a pause
    EXPECT_DOUBLE_EQ(main->Control()->CurrentTime(), mainTime);
    EXPECT_TRUE(secondary->Control()->IsPlaying());
}

TEST_F(InGameMediaControlTest, WithoutAFaceVideoTheFacePlayerIsLeftAlone) {
    face->OpenMedia("long.mp4", true);  // someone else's use of the player
    // Made active first, so the check shows that SetupFace really hides it.
    container->SetActive(true);
    SetupScene(false);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(control->HasFaceVideo());
    // Must stop the main and the secondary but skip the face, since this area has no face video.
    control->StopAll();
    Step();
    EXPECT_FALSE(main->Control()->IsPlaying());
    EXPECT_FALSE(secondary->Control()->IsPlaying());
    EXPECT_TRUE(face->Control()->IsPlaying());
}

TEST_F(InGameMediaControlTest, StopAllStopsTheFaceWhenTheAreaHasOne) {
    SetupScene(true);
    control->PlaySecondary();
    control->PlayFaceSmile();
    Steps(2);
    control->StopAll();
    Step();
    EXPECT_FALSE(main->Control()->IsPlaying());
    EXPECT_FALSE(secondary->Control()->IsPlaying());
    EXPECT_FALSE(face->Control()->IsPlaying());
}

TEST_F(InGameMediaControlTest, CloseAllClosesTheAreasPlayersAndLeavesAnotherUseOfTheFaceAlone) {
    // The order matters: the round with a face comes first, so the second one also shows that
    // SetupFace(false) clears what the first left behind. Otherwise CloseAll would close the face
    // player that someone else has opened.
    for (const bool hasFace : {true, false}) {
        if (!hasFace) face->OpenMedia("long.mp4", true);  // someone else's use of the player
        SetupScene(hasFace);
        control->PlaySecondary();
        if (hasFace) control->PlayFaceSmile();
        Steps(2);
        ASSERT_TRUE(face->IsOpen()) << "face " << hasFace;
        control->CloseAll();
        Step();
        EXPECT_FALSE(main->IsOpen()) << "face " << hasFace;
        EXPECT_FALSE(secondary->IsOpen()) << "face " << hasFace;
        EXPECT_EQ(face->IsOpen(), !hasFace) << "face " << hasFace;
    }
}

TEST_F(InGameMediaControlTest, ANullFaceAssetHidesTheFaceAndWarnsNamingTheEpisode) {
    container->SetActive(true);
    // The face is asked for but its asset is null. The control then acts as if the area had no
    // face, and the third argument lets the warning name the episode.
    control->SetupFace(true, nullptr, "episodes/ep2.json");
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FALSE(control->HasFaceVideo());
    // No control exists before something is opened, so null shows that the face player was never
    // used.
    EXPECT_EQ(face->Control(), nullptr);
    EXPECT_FALSE(log->Find(engine::LogLevel::Warning, "episodes/ep2.json").empty());
    EXPECT_NO_THROW(control->StopAll());
}

TEST_F(InGameMediaControlTest, NothingOpenedYetIsTolerated) {
    EXPECT_NO_THROW(control->PlayMain());
    EXPECT_NO_THROW(control->PlaySecondary());
    EXPECT_NO_THROW(control->StopAll());
    // The calls above must not open anything themselves.
    EXPECT_EQ(main->Control(), nullptr);

    // This control never got its players. Setup then throws, naming both the missing member and
    // the scene object, so a badly set up scene can be found.
    auto& unset = scene->CreateObject("Unset").AddComponent<InGameMediaControl>();
    try {
        unset.SetupMain("long.mp4", true, true);
        FAIL() << "SetupMain without a main player";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("_mediaPlayerMain"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Unset"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
