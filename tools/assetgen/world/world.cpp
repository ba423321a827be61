// The world's pictures: backdrop, scenery, creatures, the women, the attendant,
// lettering and icons. This file only lists them; each is made in its own file.
#include <string>

#include "assetgen.h"
#include "world/world_jobs.h"

void AddWorldJobs(std::vector<AssetJob>& jobs) {
    // The biggest pictures first, so the parallel run finishes early.
    AddEmbraceJobs(jobs);
    jobs.push_back({"flyer.png", MakeFlyerSheet});
    jobs.push_back({"backdrop.bmp", MakeBackdrop});
    jobs.push_back({"smoke.png", MakeSmokeStrip});
    jobs.push_back({"runner.png", MakeRunnerSheet});
    jobs.push_back({"woman_walk.png", MakeWomanWalkSheet});
    jobs.push_back({"sweeper.png", MakeSweeperSheet});
    jobs.push_back({"hauler.png", MakeHaulerSheet});
    jobs.push_back({"flames.png", MakeFlameSheet});
    jobs.push_back({"cheer.png", MakeCheerSheet});
    jobs.push_back({"raven.png", MakeRavenSheet});
    jobs.push_back({"title_logo.png", MakeTitleLogo});
    jobs.push_back({"captions.png", MakeCaptionArt});
    jobs.push_back({"clouds.png", MakeCloudBand});
    jobs.push_back({"drop.png", MakeDropSheet});
    jobs.push_back({"eye.png", MakeEyeImage});
    jobs.push_back({"icon_group.txt", MakeIconGroup});
    for (int size : kIconSizes)
        jobs.push_back({"icon_" + std::to_string(size) + ".png", [size](const std::string& path) { return MakeIcon(size, path); }});
}
