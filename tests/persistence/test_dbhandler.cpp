/*
 * Tests TDBHandler's scan of a folder of driver files. SetPath followed by EnsureLoaded reads
 * every regular ".bdr" file in file-name order, reporting progress through FOnProgress. FillTree
 * then groups the drivers by brand, and LeftOut and Corrected collect one line per rejected or
 * corrected file. Once loaded, the list stays as it is until Invalidate marks it stale; the next
 * EnsureLoaded or FillTree then rescans and reports afresh. A last test loads the shipped sample
 * drivers and checks each one for consistency.
 */
#include "persistence/DBHandler.h"

#include "drivers/ConsistencyCheck.h"

#include "settings/Settings.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace bextor {
namespace {

using test::WriteFile;

class DriverDatabase : public ::testing::Test {
protected:
  void Driver(const std::string& name, const std::string& brand, const std::string& model) {
    WriteFile(folder_.File(name), "[Driver]\r\nBrand=" + brand + "\r\nModel=" + model + "\r\nFs=30\r\n");
  }
  // The progress callback captures the local vector, so it is cleared again before that vector
  // goes out of scope.
  std::vector<int> Scan() {
    std::vector<int> reported;
    database_.FOnProgress = [&](int percent) { reported.push_back(percent); };
    database_.SetPath(folder_.Path());
    database_.EnsureLoaded();
    database_.FOnProgress = nullptr;
    return reported;
  }
  test::TTempFolder folder_;
  TEnvironment environment_;
  TDBHandler database_{environment_};
};

// "b.BDR" counts as a driver file, while "notes.txt" and the directory named "folder.bdr" do not.
// That leaves four files, so progress runs 25, 50, 75, 100. The three spellings of Acme merge
// under "Acme", the spelling from a.bdr, which comes first by name, and its models follow file
// order: A1, C3, D4.
TEST_F(DriverDatabase, BrandsMergeWithoutLetterCaseInFileNameOrder) {
  Driver("d.bdr", "ACME", "D4");
  Driver("a.bdr", "Acme", "A1");
  Driver("b.BDR", "Zeta", "B2");
  Driver("c.bdr", "acme", "C3");
  Driver("notes.txt", "Other", "X");
  QDir().mkpath(QString::fromStdString(folder_.File("folder.bdr")));
  EXPECT_EQ(Scan(), (std::vector<int>{25, 50, 75, 100}));
  EXPECT_TRUE(database_.Loaded());
  const auto tree = database_.FillTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].Brand, "Acme");
  ASSERT_EQ(tree[0].Models.size(), 3u);
  EXPECT_EQ(tree[0].Models[0]->Data.Model, "A1");
  EXPECT_EQ(tree[0].Models[1]->Data.Model, "C3");
  EXPECT_EQ(tree[0].Models[2]->Data.Model, "D4");
  EXPECT_EQ(tree[1].Brand, "Zeta");
  EXPECT_EQ(tree[0].Models[0]->FileName(), folder_.File("a.bdr"));
  EXPECT_EQ(tree[0].Models[0]->Data.Fs, 30.0);
}

TEST_F(DriverDatabase, ProgressIsReportedOncePerPercentage) {
  for (const char* name : {"1.bdr", "2.bdr", "3.bdr"}) Driver(name, "B", name);
  // Progress is whole percentages: 100 × 1 / 3 gives 33, and 100 × 2 / 3 gives 66.
  EXPECT_EQ(Scan(), (std::vector<int>{33, 66, 100}));
  database_.Invalidate();
  EXPECT_EQ(Scan(), (std::vector<int>{33, 66, 100}));  // a rescan reports from the start again
  EXPECT_EQ(database_.Drivers().size(), 3u);
}

// Without a path, EnsureLoaded loads nothing and Loaded stays false. An empty folder reports no
// progress but counts as loaded.
TEST_F(DriverDatabase, AnEmptyPathOrFolderGivesAnEmptyList) {
  database_.EnsureLoaded();
  EXPECT_FALSE(database_.Loaded());
  EXPECT_TRUE(database_.FillTree().empty());
  EXPECT_TRUE(Scan().empty());
  EXPECT_TRUE(database_.Loaded());
  EXPECT_TRUE(database_.Drivers().empty());
}

// Only a.bdr and c.bdr are kept, c.bdr with numVC raised to 1, so C3 is the second driver. The
// others are left out with a reason: a date that does not exist, an empty file, a FIFO, and a link
// to the endless /dev/zero. Rewriting b.bdr as a valid driver shows nothing until Invalidate.
// After it, the tree gains the Delta brand and three files remain left out.
TEST_F(DriverDatabase, FilesThatAreNotDriversAreLeftOutAndCorrectionsReported) {
  Driver("a.bdr", "Acme", "A1");
  WriteFile(folder_.File("b.bdr"), "[Driver]\r\nBrand=Broken\r\nDateAdded=20230230\r\n");
  WriteFile(folder_.File("c.bdr"), "[Driver]\r\nBrand=Acme\r\nModel=C3\r\nnumVC=0\r\n");
  WriteFile(folder_.File("d.bdr"), "");
  ASSERT_EQ(::mkfifo(folder_.File("x.bdr").c_str(), 0600), 0);  // would block an open for reading
  ASSERT_TRUE(QFile::link("/dev/zero", QString::fromStdString(folder_.File("y.bdr"))));  // endless
  Scan();
  EXPECT_TRUE(database_.Loaded());
  ASSERT_EQ(database_.Drivers().size(), 2u);
  EXPECT_EQ(database_.Drivers()[1]->Data.Model, "C3");
  EXPECT_EQ(database_.LeftOut(), (std::vector<std::string>{
                                     folder_.File("b.bdr") + ": '20230230' is not a valid date (yyyymmdd)",
                                     folder_.File("d.bdr") + ": not a driver file (no [Driver] section)",
                                     folder_.File("x.bdr") + ": not a regular file",
                                     folder_.File("y.bdr") + ": not a regular file"}));
  EXPECT_EQ(database_.Corrected(),
            std::vector<std::string>{folder_.File("c.bdr") + ": [Driver] numVC=0 is out of range; 1 is used"});
  // A new driver appears after the list was marked stale; a rescan reports afresh.
  Driver("b.bdr", "Delta", "D");
  EXPECT_EQ(database_.FillTree().size(), 1u);
  database_.Invalidate();
  EXPECT_EQ(database_.FillTree().size(), 2u);
  EXPECT_EQ(database_.LeftOut().size(), 3u);
  EXPECT_EQ(database_.Corrected().size(), 1u);
}

}  // namespace
}  // namespace bextor

namespace bextor {
namespace {

// The sample drivers come from the shared data folder. There must be at least ten of them, none
// left out or corrected, and each, copied into a TDriverObject, must pass the consistency check
// with positive Fs and BL and a comment that contains CRLF line breaks.
TEST(SampleDrivers, EveryDeliveredDriverReadsAndIsConsistent) {
  const TEnvironment environment;
  TDBHandler database(environment);
  database.SetPath(DefaultSharedDataFolder() + "drivers/");
  database.EnsureLoaded();
  EXPECT_GE(database.Drivers().size(), 10u);
  EXPECT_TRUE(database.LeftOut().empty());
  EXPECT_TRUE(database.Corrected().empty());
  for (const auto& sample : database.Drivers()) {
    TDriverObject driver(environment);
    driver.Assign(*sample);
    EXPECT_TRUE(CheckConsistency(driver)) << sample->Data.Model << ": "
                                          << testing::PrintToString(FailedConsistencyGroups(driver));
    EXPECT_GT(driver.Data.Fs, 0.0);
    EXPECT_GT(driver.Data.BL, 0.0);
    EXPECT_NE(driver.Data.Comment.find("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace bextor
