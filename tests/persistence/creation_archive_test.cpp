// The creation archive: what a finished level stores, what a start reads back, and how an
// archived creation is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "persistence/CreationArchive.h"
#include "persistence/PhotoAlbum.h"
#include "platform/log/Log.h"
#include "persistence/ArchiveFixture.h"

namespace ss::test {
namespace {

using Archive = ArchiveFixture;

// Works on its by-value copy, so the expected lists below can be written strand by strand and
// still match a name list in sorted order. The order is by byte: digits first, then capitals, as
// in 0.mesh, Color_1_0, HasDecorate, Img.png.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(Archive, FinishingALevelAgainWithFewerStrandsLeavesNoStaleStrandFiles) {
  // Three strands give three files each (a mesh and two colours), plus the flag and the picture:
  // 11 names.
  Finish(7, 3);
  EXPECT_EQ(Names(FolderFiles(Folder(7))),
            Sorted({"0.mesh", "1.mesh", "2.mesh", "Color_1_0", "Color_2_0", "Color_1_1", "Color_2_1", "Color_1_2",
                    "Color_2_2", "HasDecorate", "Img.png"}));
  EXPECT_FALSE(archive->LoadHasDecorate(7));

  // The third argument seeds the meshes, strand k getting StrandMesh(50 + k). The byte comparison
  // below therefore ties 0.mesh to this second save, and the name list shrinks to 3 + 2 = 5.
  Finish(7, 1, 50);
  EXPECT_EQ(Names(FolderFiles(Folder(7))), Sorted({"0.mesh", "Color_1_0", "Color_2_0", "HasDecorate", "Img.png"}));
  EXPECT_EQ(MeshCodec::Encode(*archive->archive().store().LoadMesh(Folder(7) + "/0.mesh")),
            MeshCodec::Encode(*StrandMesh(50)));
  // Nothing of the swap is left beside it.
  EXPECT_EQ(Files::ListDirectories(dir.str() + "/Mesh").size(), 1u);
}

// The props offer stops the level's first pour the moment it starts: that strand has at
// most one particle and no mesh. The level still reaches the album, with the strands that
// show something numbered from 0 as the rebuild reads them.
TEST_F(Archive, AStrandThatNeverShowedAnythingIsLeftOutAndTheLevelIsStillListed) {
  // Both rows describe a strand without a mesh that counts as never shown. The next count up, two
  // particles, is not covered here.
  struct Row {
    const char* what;
    std::size_t particles;
  };
  // The second row saves over the archive the first row left for level 5, so replacing an existing
  // folder is exercised as well.
  for (const Row row : {Row{"no particle", 0}, Row{"one particle", 1}}) {
    SCOPED_TRACE(row.what);
    gm->level = 5;
    // Seeds 20, 21 and 22 go to strands 0, 1 and 2. Strand 0 is emptied next, so 21 and 22 must
    // end up as 0.mesh and 1.mesh with no gap in the numbers.
    FinishStrands(3, 20);
    CreamSkin* empty = renderer->creamSkins[0].get();
    empty->gameObject()->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    empty->particles.assign(row.particles, Vector3(0, 0.3f, 0));
    dispenser->SaveAllSkinData();

    EXPECT_EQ(Names(FolderFiles(Folder(5))),
              Sorted({"0.mesh", "1.mesh", "Color_1_0", "Color_2_0", "Color_1_1", "Color_2_1", "HasDecorate", "Img.png"}));
    EXPECT_EQ(MeshCodec::Encode(*archive->archive().store().LoadMesh(Folder(5) + "/0.mesh")),
              MeshCodec::Encode(*StrandMesh(21)));
    EXPECT_EQ(MeshCodec::Encode(*archive->archive().store().LoadMesh(Folder(5) + "/1.mesh")),
              MeshCodec::Encode(*StrandMesh(22)));
    // Each colour goes with its strand: the first shown strand was poured second.
    EXPECT_EQ(archive->archive().LoadColor(5, 1, 0).value_or(Color(0, 0, 0, 0)).ToHex(), StrandColor(1, 1).ToHex());
    // The arguments are level, colour 1 or 2, and stored strand number. Stored strand 1 was poured
    // as strand 2, hence StrandColor(2, 2). A missing colour turns into transparent black, so the
    // comparison fails instead of reading an empty optional.
    EXPECT_EQ(archive->archive().LoadColor(5, 2, 1).value_or(Color(0, 0, 0, 0)).ToHex(), StrandColor(2, 2).ToHex());
    archive->LoadAllSaveData();
    std::vector<int> levels;
    for (const PhotoData& p : archive->album().listAllPhotos()) levels.push_back(p.level);
    // In the second row this is a repeated load of the same level, which must still be listed
    // once.
    EXPECT_EQ(levels, std::vector<int>{5});
  }
}

TEST_F(Archive, TheStoredPictureIsTheMatchViewsWholeTarget) {
  // Width and height differ so that swapped axes or a square crop would show in the sizes below.
  gm->matchTexture = RenderTarget::Create(64, 32);
  Finish(2, 1);
  std::optional<Texture2D> png = Texture2D::LoadPNG(Folder(2) + "/Img.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 64);
  EXPECT_EQ(png->height(), 32);
}

TEST_F(Archive, ReadersWithoutFilesGiveTheDocumentedDefaults) {
  // These defaults hold when nothing was stored. A colour missing from a folder that does have its
  // strand's mesh is damage instead, and ends a rebuild (see ArchiveDamage).
  CreationArchive& a = archive->archive();
  // The result must be an optional that holds transparent black; an empty one would compare
  // unequal to any Color.
  EXPECT_EQ(a.LoadColor(4, 1, 0), Color(0, 0, 0, 0)) << "no folder";
  EXPECT_TRUE(a.LoadHasDecorate(4)) << "no folder";
  Finish(4, 1);
  ASSERT_TRUE(Files::DeleteFile(Folder(4) + "/HasDecorate"));
  EXPECT_TRUE(a.LoadHasDecorate(4)) << "a folder without the flag counts as decorated";
  EXPECT_FALSE(a.LoadPic(9));
  int calls = 0;
  // A level without a folder is a success with nothing to deliver: the result is true and the
  // callback is not run.
  EXPECT_TRUE(a.LoadMesh(9, [&](MeshPtr, int) { return ++calls, true; }));
  EXPECT_EQ(calls, 0);
}

TEST_F(Archive, StartListsArchivedLevelsWithPicturesInListingOrderAndSkipsStrayFolders) {
  Finish(3, 1);
  Finish(12, 2);
  gm->level = 5;  // a save cut short by a strand with cream but no mesh: no picture, not listed
  FinishStrands(2);
  renderer->creamSkins[1]->gameObject()->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
  // Three particles mean the strand has cream, so it cannot be left out like the strands of zero
  // or one particle above. Its missing mesh stops the save at strand 1: 0.mesh is already written,
  // while the picture and the flag are not.
  renderer->creamSkins[1]->particles = {Vector3(0, 0, 0), Vector3(0, 0.1f, 0), Vector3(0, 0.2f, 0)};
  dispenser->SaveAllSkinData();
  EXPECT_TRUE(Files::FileExists(Folder(5) + "/0.mesh"));
  EXPECT_FALSE(Files::FileExists(Folder(5) + "/1.mesh"));
  EXPECT_FALSE(Files::FileExists(Folder(5) + "/Img.png"));
  EXPECT_FALSE(Files::FileExists(Folder(5) + "/HasDecorate"));
  ASSERT_TRUE(Files::CreateDirectory(dir.str() + "/Mesh/abc"));
  // The name would parse as level 7, but a level's folder carries no leading zeros, so it must be
  // treated as a stray like "abc".
  ASSERT_TRUE(Files::CreateDirectory(dir.str() + "/Mesh/007"));

  LogCapture log;
  archive->LoadAllSaveData();
  // The second load checks two things at once: levels are not listed twice, and a stray folder
  // already logged is not logged again.
  archive->LoadAllSaveData();
  std::vector<int> levels;
  for (const PhotoData& p : archive->album().listAllPhotos()) levels.push_back(p.level);
  std::vector<int> listed;
  // The expected order comes from the directory listing itself, so the test assumes neither
  // numeric order (3, 12) nor text order (12, 3).
  for (const std::string& path : Files::ListDirectories(dir.str() + "/Mesh")) {
    const std::string name = Files::FileName(path);
    if (name == "3" || name == "12") listed.push_back(std::stoi(name));
  }
  EXPECT_EQ(levels, listed);
  int abc = 0, leading = 0;
  for (const LogRecord& r : log.records()) {
    // Each matching record adds 1, so the totals count log lines over both loads.
    abc += r.text.find("/Mesh/abc") != std::string::npos;
    leading += r.text.find("/Mesh/007") != std::string::npos;
  }
  EXPECT_EQ(abc, 1) << "a stray folder is said once";
  EXPECT_EQ(leading, 1);
  // Pictures are read only when shown.
  for (const PhotoData& p : archive->album().listAllPhotos()) EXPECT_FALSE(p.sprite->decoded());
}

TEST_F(Archive, WithoutAnArchiveTheAlbumIsEmpty) {
  archive->LoadAllSaveData();
  archive->InitPhotoPanel();
  EXPECT_TRUE(archive->album().listAllPhotos().empty());
}

TEST_F(Archive, RebuildGivesTheStoredMeshesBitForBitOnSwitchedOffSkinsWithTheStoredColours) {
  Finish(3, 3, 10);
  std::vector<std::vector<std::uint8_t>> saved;
  for (int k = 0; k < 3; ++k) saved.push_back(MeshCodec::Encode(*StrandMesh(10 + k)));
  // Clears the poured strands, so that the children found after the load and the empty creamSkins
  // list can be put down to the rebuild alone.
  FinishStrands(0);
  const std::size_t childrenBefore = static_cast<std::size_t>(dispenser->transform().childCount());

  dispenser->LoadAllSkinData(3);
  Frames(25);  // more than a skin's rebuild period

  Transform& t = dispenser->transform();
  // Rebuilt strands are appended behind the existing children, which is why strand k is looked up
  // at childrenBefore + k.
  ASSERT_EQ(static_cast<std::size_t>(t.childCount()), childrenBefore + 3);
  EXPECT_TRUE(renderer->creamSkins.empty()) << "rebuilt strands are static, not poured ones";
  for (int k = 0; k < 3; ++k) {
    GameObject& strand = t.GetChild(static_cast<int>(childrenBefore) + k)->gameObject();
    SCOPED_TRACE("strand " + std::to_string(k));
    EXPECT_TRUE(strand.activeInHierarchy());
    EXPECT_EQ(strand.layer(), CreamDispenser::kStrandLayer);
    EXPECT_EQ(strand.transform().position(), t.position());
    CreamSkin* skin = strand.GetComponent<CreamSkin>();
    ASSERT_TRUE(skin);
    // A switched-off skin must not remake its mesh. The byte comparison below, after 25 frames,
    // would catch one that had written over the loaded mesh.
    EXPECT_FALSE(skin->enabled());
    EXPECT_FLOAT_EQ(skin->radius, dispenser->thickness);
    EXPECT_EQ(MeshCodec::Encode(*strand.GetComponent<MeshFilter>()->sharedMesh()), saved[static_cast<std::size_t>(k)]);
    MaterialPtr m = strand.GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(m->GetColor("_Color1").ToHex(), StrandColor(k, 1).ToHex());
    EXPECT_EQ(m->GetColor("_Color2").ToHex(), StrandColor(k, 2).ToHex());
    // Each strand needs a material of its own; setting the stored colours on the shared flavorMat
    // would recolour everything else that uses it.
    EXPECT_NE(m, dispenser->flavorMat);
  }
  // After a rebuild the current material is that of the last strand, here strand 2 of 0 to 2.
  EXPECT_EQ(dispenser->curFlavorMat, t.GetChild(static_cast<int>(childrenBefore) + 2)
                                         ->gameObject()
                                         .GetComponent<MeshRenderer>()
                                         ->sharedMaterial());
}

// One way to spoil a stored creation. Every case hits strand 1 of three, so there is an intact
// strand before it and another after it.
struct Damage {
  const char* name;
  const char* file;  // in the folder of level 3, after strand 1
  bool remove;       // else overwritten with junk
};

class ArchiveDamage : public ArchiveFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(ArchiveDamage, EndsTheRebuildAtThatStrandNamingTheFileAndTheGameGoesOn) {
  Finish(3, 3);
  FinishStrands(0);
  const std::string path = Folder(3) + "/" + GetParam().file;
  if (GetParam().remove) {
    ASSERT_TRUE(Files::DeleteFile(path));
  } else {
    // The file exists but cannot be decoded, which takes a different path from a file that is
    // absent.
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("not what was stored")));
  }
  const int before = dispenser->transform().childCount();
  LogCapture log;
  dispenser->LoadAllSkinData(3);
  Frames(3);
  // Strand 2 is intact on disk but is not built either, because the rebuild stops at the first bad
  // strand. A bad colour must not leave a half-built child behind, so the count grows by exactly
  // one.
  EXPECT_EQ(dispenser->transform().childCount(), before + 1) << "strand 0 is rebuilt, 1 and 2 are not";
  bool named = false;
  for (const LogRecord& r : log.records()) named |= r.level == LogLevel::Error && r.text.find(path) != std::string::npos;
  EXPECT_TRUE(named);
  // The album still lists the creation and a later save of the level works.
  archive->LoadAllSaveData();
  ASSERT_EQ(archive->album().listAllPhotos().size(), 1u);
  // A new save replaces the whole folder, so the damaged file does not outlive it and the old
  // 2.mesh goes too.
  Finish(3, 2);
  EXPECT_TRUE(Files::FileExists(Folder(3) + "/1.mesh"));
  EXPECT_FALSE(Files::FileExists(Folder(3) + "/2.mesh"));
}

// The lambda turns Damage::name into the test name, so names must be unique and made of letters,
// digits or underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Files, ArchiveDamage,
                         ::testing::Values(Damage{"MissingColour", "Color_2_1", true},
                                           Damage{"DamagedColour", "Color_1_1", false},
                                           Damage{"MissingMesh", "1.mesh", true},
                                           Damage{"DamagedMesh", "1.mesh", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The album's canDecorate is the inverse of the stored flag: level 1 keeps the false that Finish
// stores and is offered, level 2 is set to true and is not.
TEST_F(Archive, DecorateFlagDecidesTheAlbumOffer) {
  Finish(1, 1);
  Finish(2, 1);
  ASSERT_TRUE(archive->archive().SaveHasDecorate(2, true));
  EXPECT_FALSE(archive->archive().SaveHasDecorate(6, true)) << "no folder, nothing stored";
  EXPECT_FALSE(Files::DirectoryExists(Folder(6)));
  archive->LoadAllSaveData();
  archive->InitPhotoPanel();
  ASSERT_TRUE(archive->album().Find(1) && archive->album().Find(2));
  EXPECT_TRUE(archive->album().Find(1)->canDecorate);
  EXPECT_FALSE(archive->album().Find(2)->canDecorate);
}

// The folder's suffix tells how far a save got. A ".swap-ready" folder is complete and replaces
// the level, while a ".swap-new" folder may be partial and is dropped.
TEST_F(Archive, StartSettlesASaveACrashLeftHalfSwappedBeforeListing) {
  Finish(8, 2, 0);
  Finish(9, 1, 0);
  // Level 8 was killed between "old aside" and "new in place"; level 9 while still writing.
  ASSERT_EQ(std::rename(Folder(8).c_str(), (Folder(8) + ".swap-old").c_str()), 0);
  // The ready folder holds just a picture, so it cannot be mistaken for the old two-strand save
  // when the names are compared.
  ASSERT_TRUE(Files::CreateDirectory(Folder(8) + ".swap-ready"));
  ASSERT_TRUE(Files::WriteAtomic(Folder(8) + ".swap-ready/Img.png", Texture2D(2, 2).EncodePNG().data(),
                                 Texture2D(2, 2).EncodePNG().size()));
  ASSERT_TRUE(Files::CreateDirectory(Folder(9) + ".swap-new"));
  archive->LoadAllSaveData();
  EXPECT_EQ(Names(FolderFiles(Folder(8))), std::vector<std::string>{"Img.png"}) << "the whole new one is swapped in";
  EXPECT_EQ(Names(FolderFiles(Folder(9))).size(), 5u) << "the old one stays";
  // Only the folders of levels 8 and 9 remain; ".swap-old" and ".swap-new" are both gone.
  EXPECT_EQ(Files::ListDirectories(dir.str() + "/Mesh").size(), 2u);
  EXPECT_EQ(archive->album().listAllPhotos().size(), 2u);
}

TEST_F(Archive, WithoutTheDataDirectorysLockTheArchiveTouchesNothing) {
  Finish(8, 2, 0);
  const auto before = FolderFiles(Folder(8));
  ASSERT_TRUE(Files::CreateDirectory(Folder(9) + ".swap-new"));  // another process's save
  // The fixture's store already holds the lock on this directory, so a second one stays closed.
  SaveStore second(dir.str());
  ASSERT_FALSE(second.isOpen());
  CreationArchive refused(second);
  LogCapture log;
  // With the lock, Repair would drop the ".swap-new" folder. Without it, that folder may be a save
  // in progress and must stay.
  refused.Repair();
  {
    // The inner block ends the writer's life before the checks, so whatever its destructor does is
    // covered too.
    CreationArchive::Writer w = refused.BeginCreation(8);
    EXPECT_FALSE(w.SaveMesh(*StrandMesh(3), 0));
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_FALSE(refused.DeleteSaveData(8));
  EXPECT_TRUE(Files::DirectoryExists(Folder(9) + ".swap-new"));
  EXPECT_EQ(FolderFiles(Folder(8)), before);
}

// Every check overwrites IsNewDay, so the flag raised by the first call falls again with a second
// call on the same day.
TEST_F(Archive, DailyCheckTellsTheControllerWhetherADayBegan) {
  archive->CheckDate();
  EXPECT_TRUE(gm->IsNewDay) << "first launch";
  archive->CheckDate();
  EXPECT_FALSE(gm->IsNewDay);
}

}  // namespace
}  // namespace ss::test
