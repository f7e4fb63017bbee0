// The new-project wizard driven as a user drives it: a driver from the tree or a file, the
// EBP and the box type it suggests, the page sequence both ways, placement, the name check
// and "Create" with the values each box type starts from.

#include "gui/form_newproject.h"

#include "common/IniFile.h"
#include "enclosure/BoxTypes.h"
#include "gui/ColourPanel.h"
#include "gui/DesignPreview.h"
#include "persistence/DBHandler.h"
#include "persistence/DriverFile.h"
#include "project/Project.h"
#include "settings/Settings.h"
#include "support/DriverFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace bextor {
namespace {

using TPage = TfrmNewProject::TPage;

class NewProjectWizard : public ::testing::Test {
protected:
  NewProjectWizard() {
    database_.SetPath(settings_.FDriversFolder);
    wizard_.OnCreated = [this](TProject* project) { created_ = project; };
  }

  // A driver file in the drivers folder with these Thiele–Small values.
  std::string DriverFile(const std::string& name, double fs, double qes, double qms = 4.0, double vas = 0.1) {
    TDriverObject driver = test::ConsistentDriver(fs, qes, qms, vas);
    driver.Data.Brand = "Test";
    driver.Data.Model = name;
    const std::string path = settings_.FDriversFolder + name + ".bdr";
    TIniFile ini(path);
    WriteDriverIni(ini, driver);
    ini.UpdateFile();
    return path;
  }
  // Opens the wizard and loads the driver file with "Load", which moves on to page two.
  void OpenWith(const std::string& path) {
    // ShowWizard first, so each call starts on the driver page. The scripted dialogs then hand
    // this path to the wizard's file-open request, so no real chooser appears.
    wizard_.ShowWizard();
    dialogs_.Files = {QString::fromStdString(path)};
    Find<QPushButton>("SpeedButton1")->click();
  }
  template <class T = QWidget>
  T* Find(const char* name) const {
    // findChild searches the whole widget tree by object name. A missing name is recorded as a
    // test failure, but the null pointer is still returned, so callers that dereference it rely on
    // the name existing.
    T* found = wizard_.findChild<T*>(QLatin1String(name));
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
  }
  QString Text(const char* name) const { return Find<QLabel>(name)->text(); }
  void Next() { Find<QPushButton>("btnNext")->click(); }
  void Prev() { Find<QPushButton>("btnPrev")->click(); }
  // The combo index is used as a box-type constant such as btABC or btVented, so its entries are
  // expected in the order of those constants.
  void ChooseBoxType(int type) { Find<QComboBox>("sBoxType")->setCurrentIndex(type); }
  // From page two to the project page with `type`, naming the project.
  void CreateAs(int type, const QString& name) {
    Next();
    ChooseBoxType(type);
    while (wizard_.CurrentPage() != TPage::ProjectInfo) Next();
    // keyClicks types one character at a time, so the wizard's name check runs as a user's typing
    // would trigger it.
    QTest::keyClicks(Find<QLineEdit>("edProjectName"), name);
    Next();
  }

  // The folders come first because members are built in declaration order and settings_ takes
  // their paths. Every later member depends on settings_, and wizard_, built last, takes
  // references to the members before it.
  test::TTempFolder documents_, shared_;
  // Pins the decimal separator to '.' for the test's lifetime, so texts like "EBP = 80.0" compare
  // the same on any locale.
  test::TDecimalSeparatorScope separator_{'.'};
  TSettings settings_{documents_.Path(), shared_.Path()};
  TProjectManager manager_{settings_};
  TDBHandler database_{settings_.Environment};
  test::TScriptedDialogs dialogs_;
  // Parent of the wizard. Being declared before wizard_, it is destroyed after it, so the wizard
  // is already gone when its parent goes away.
  QWidget window_;
  TfrmNewProject wizard_{settings_, manager_, database_, dialogs_, &window_};
  // Stays null until Create succeeds and OnCreated fires.
  TProject* created_ = nullptr;
};

TEST_F(NewProjectWizard, TheDriversEbpSuggestsTheBoxType) {
  const struct {
    double fs, qes;
    const char* ebp;
    const char* type;
  } cases[] = {
      {40.0, 0.5, "EBP = 80.0", "Vented"},
      {40.0, 1.0, "EBP = 40.0", "Closed"},
      {55.0, 1.0, "EBP = 55.0", "Vented"},  // the border suggests a vented box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ebp);
    // Every case rewrites the same "ebp" file, so the driver label stays "Test ebp" while the
    // values change.
    OpenWith(DriverFile("ebp", c.fs, c.qes));
    EXPECT_EQ(wizard_.CurrentPage(), TPage::DriverUsage);
    EXPECT_EQ(Text("lblEBP"), c.ebp);
    EXPECT_EQ(Find<QComboBox>("sBoxType")->currentText(), c.type);
    EXPECT_EQ(Text("lblDriver"), "Test ebp");
    // Closing lets the next OpenWith start again from ShowWizard on the first page.
    wizard_.close();
  }
  // No EBP: the label says so and the last box type stays.
  ChooseBoxType(btABC);
  OpenWith(DriverFile("noebp", 0.0, 0.5));
  EXPECT_EQ(Text("lblEBP"), "EBP = N/A");
  EXPECT_EQ(Find<QComboBox>("sBoxType")->currentIndex(), btABC);
}

TEST_F(NewProjectWizard, ThePassiveRadiatorPageIsVisitedOnlyForItsBoxBothWays) {
  const struct {
    int type;
    std::vector<TPage> forward;
  } cases[] = {
      {btVented, {TPage::BoxType, TPage::Alignment, TPage::ProjectInfo}},
      {btPassiveRadiator, {TPage::BoxType, TPage::PassiveRadiator, TPage::Alignment, TPage::ProjectInfo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    OpenWith(DriverFile("woofer", 30.0, 0.4));
    // The first entry is recorded after the type is chosen, since the type decides which pages
    // follow BoxType.
    std::vector<TPage> seen;
    Next();
    ChooseBoxType(c.type);
    seen.push_back(wizard_.CurrentPage());
    while (wizard_.CurrentPage() != TPage::ProjectInfo) {
      Next();
      seen.push_back(wizard_.CurrentPage());
    }
    EXPECT_EQ(seen, c.forward);
    // On the project page the Next button's caption reads "Create".
    EXPECT_EQ(Find<QPushButton>("btnNext")->text(), "Create");
    std::vector<TPage> back;
    // One Prev fewer than recorded pages walks from ProjectInfo back to BoxType. For vented, the
    // forward list BoxType, Alignment, ProjectInfo gives two steps seeing Alignment, then BoxType.
    // That is the forward list reversed, without its last entry.
    for (std::size_t i = 1; i < c.forward.size(); ++i) {
      Prev();
      back.push_back(wizard_.CurrentPage());
    }
    EXPECT_EQ(back, std::vector<TPage>(c.forward.rbegin() + 1, c.forward.rend()));
    // Once away from the project page the caption is "Next" again.
    EXPECT_EQ(Find<QPushButton>("btnNext")->text(), "Next");
    wizard_.close();
  }
}

TEST_F(NewProjectWizard, CreateNeedsAValidNameAndBuildsTheBoxTypesStartingValues) {
  // A fixed "now" makes CreateDate comparable exactly.
  test::TFixedNowScope now(46000.5);
  settings_.UserName = "tester";
  OpenWith(DriverFile("woofer", 30.0, 0.4));
  Next();
  // btABC gets no computed alignments, so the list holds only the placeholder entry and the info
  // label explains why.
  ChooseBoxType(btABC);
  Next();
  auto* alignments = Find<QListWidget>("sAlignments");
  ASSERT_EQ(alignments->count(), 1);
  EXPECT_EQ(alignments->currentItem()->text(), "<None available>");
  EXPECT_EQ(Text("lblAlignmentInfo"), "Current version of Bextor can't calculate alignments for chosen box-type");
  Next();
  auto* create = Find<QPushButton>("btnNext");
  // The project page opens with an empty name, so Create starts disabled and the error label gives
  // the reason.
  EXPECT_FALSE(create->isEnabled());
  EXPECT_EQ(Text("lblFilenameError"), "Empty name not allowed");
  QTest::keyClicks(Find<QLineEdit>("edProjectName"), "abc box");
  EXPECT_TRUE(create->isEnabled());
  EXPECT_TRUE(Text("lblFilenameError").isEmpty());
  // Creating hands the project to OnCreated, makes it the manager's active project and hides the
  // wizard.
  create->click();

  ASSERT_NE(created_, nullptr);
  EXPECT_EQ(manager_.ActiveProject(), created_);
  EXPECT_FALSE(wizard_.isVisible());
  const TBox& box = created_->Box;
  EXPECT_EQ(box.BType, btABC);
  // Exact comparisons: an ABC box starts from these fixed volumes, frequencies and intra-vent
  // length, not from values derived from the driver.
  EXPECT_EQ(box.Vf, 0.02);
  EXPECT_EQ(box.Vr, 0.03);
  EXPECT_EQ(box.Ff, 25.0);
  EXPECT_EQ(box.Fr, 35.0);
  EXPECT_EQ(box.IntraVent.len, 0.05);
  EXPECT_EQ(created_->Name, "abc box");
  EXPECT_EQ(created_->ProjectInfo.CreateDate, 46000.5);
  EXPECT_EQ(created_->ProjectInfo.Creator, "tester");
  EXPECT_TRUE(created_->Modified());
}

// The box-type page previews a closed box against a vented one, the chosen type wide; the
// alignment page previews every offered alignment with its f3, the selected one wide in the
// box type's colour and the others grey, and Create sizes the box by the selected entry.
TEST_F(NewProjectWizard, ThePreviewsDrawTheDesignsCreateWouldMake) {
  OpenWith(DriverFile("woofer", 30.0, 0.4));
  Next();
  auto* box_preview = Find<TDesignPreviewBox>("pbPreview");
  // The box-type page previews two designs, closed at index 0 and vented at index 1.
  ASSERT_EQ(box_preview->Designs().size(), 2u);
  EXPECT_EQ(box_preview->Designs()[0].Project->Box.BType, btClosed);
  EXPECT_EQ(box_preview->Designs()[1].Project->Box.BType, btVented);
  // Selected() is the index of the wide curve: 1 for vented and 0 for closed. For a type that
  // neither preview shows, such as btBandpass4, it is -1, meaning no curve is wide.
  for (const auto& [type, wide] : {std::pair(btVented, 1), std::pair(btClosed, 0), std::pair(btBandpass4, -1)}) {
    ChooseBoxType(type);
    EXPECT_EQ(box_preview->Selected(), wide) << BoxTypeName(type);
  }
  ChooseBoxType(btVented);
  Next();
  auto* alignments = Find<QListWidget>("sAlignments");
  auto* preview = Find<TDesignPreviewBox>("pbAlignmentPreview");
  ASSERT_GT(alignments->count(), 2);
  // One preview design per alignment row, in the same order.
  ASSERT_EQ(preview->Designs().size(), static_cast<std::size_t>(alignments->count()));
  for (int row = 0; row < alignments->count(); ++row) {
    const TPreviewDesign& design = preview->Designs()[static_cast<std::size_t>(row)];
    // Each row's text is built from its design by PreviewEntryText, so the list and the preview
    // describe the same designs.
    EXPECT_EQ(alignments->item(row)->text().toStdString(), PreviewEntryText(design));
    // F3 is optional; it must be present and lie between 10 and 100 Hz for every offered
    // alignment.
    EXPECT_TRUE(design.F3 && *design.F3 > 10.0 && *design.F3 < 100.0) << design.Alignment;
  }
  EXPECT_EQ(preview->Selected(), alignments->currentRow());
  // Picks a row other than the current one, so the change of selection is observable: row 1 when
  // row 0 is current, else row 0.
  const int other = alignments->currentRow() == 0 ? 1 : 0;
  alignments->setCurrentRow(other);
  EXPECT_EQ(preview->Selected(), other);
  // The newly selected design's colour, which is the box type's colour rather than the fixed value
  // the others share.
  const std::int32_t vented_colour = preview->Designs()[static_cast<std::size_t>(other)].Project->Color;
  for (int row = 0; row < alignments->count(); ++row) {
    const std::int32_t colour = preview->Designs()[static_cast<std::size_t>(row)].Project->Color;
    if (row == other) EXPECT_NE(colour, 0x00A0A0A0);
    else EXPECT_EQ(colour, 0x00A0A0A0);
  }
  // The wide curve is on screen in the vented box's colour.
  preview->resize(300, 180);
  const QImage picture = preview->grab().toImage();
  // Turns the stored integer colour into a QColor so pixels can be matched exactly.
  const QColor wide = ColourFromBgr(vented_colour);
  int wide_pixels = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) wide_pixels += picture.pixelColor(x, y) == wide;
  // More than 100 pixels in exactly that colour shows the wide curve was drawn, not only listed.
  EXPECT_GT(wide_pixels, 100);

  // Recorded before leaving the page, so Create must size the box from the selected entry exactly.
  const double previewed_vr = preview->Designs()[static_cast<std::size_t>(other)].Project->Box.Vr;
  while (wizard_.CurrentPage() != TPage::ProjectInfo) Next();
  QTest::keyClicks(Find<QLineEdit>("edProjectName"), "vented");
  Next();
  ASSERT_NE(created_, nullptr);
  EXPECT_EQ(created_->Box.Vr, previewed_vr);
  EXPECT_GT(created_->Box.Fr, 0.0);
}

// Drivers no alignment suits still make a design: the list says why, and Create starts
// from values the user tunes in the frame, never from a zero, a negative or an infinite one.
TEST_F(NewProjectWizard, DriversNoAlignmentSuitsStillGiveFinitePositiveChambers) {
  const struct {
    const char* name;
    double fs, qes, qms, vas;
  } drivers[] = {{"highq", 30.0, 10.0, 10.0, 0.1}, {"hugevas", 30.0, 0.4, 4.0, 1e6}, {"nofs", 0.0, 0.4, 4.0, 0.1}};
  // Numbers the project names design1, design2, and so on, so each creation gets a distinct
  // non-empty name.
  int created = 0;
  for (const auto& d : drivers) {
    for (int type : {btClosed, btVented, btBandpass4}) {
      SCOPED_TRACE(std::string(d.name) + " " + BoxTypeName(type));
      OpenWith(DriverFile(d.name, d.fs, d.qes, d.qms, d.vas));
      Next();
      ChooseBoxType(type);
      Next();
      ASSERT_EQ(wizard_.CurrentPage(), TPage::Alignment);
      auto* alignments = Find<QListWidget>("sAlignments");
      ASSERT_GE(alignments->count(), 1);
      // When no alignment is offered, the placeholder row must come with a non-empty explanation.
      if (alignments->item(0)->text() == "<None available>") {
        EXPECT_FALSE(Text("lblAlignmentInfo").isEmpty());
      }
      Next();
      QTest::keyClicks(Find<QLineEdit>("edProjectName"), QStringLiteral("design%1").arg(++created));
      // Reset, so a project created in an earlier iteration cannot satisfy the check below.
      created_ = nullptr;
      Next();
      ASSERT_NE(created_, nullptr);
      const TBox& box = created_->Box;
      // FrontChamber says whether Vf and Ff belong to this type. Values that do not apply are
      // replaced by 1.0, so one loop checks only the relevant fields. Fr is checked only for
      // vented boxes.
      const bool front = BoxTypeInfo(type).FrontChamber;
      for (double value : {box.Vr, front ? box.Vf : 1.0, front ? box.Ff : 1.0, type == btVented ? box.Fr : 1.0}) {
        EXPECT_TRUE(std::isfinite(value) && value > 0.0) << value;
      }
    }
  }
  // No message box may appear in any of the nine runs.
  EXPECT_TRUE(dialogs_.Messages.isEmpty()) << dialogs_.Messages.join("\n").toStdString();
}

TEST_F(NewProjectWizard, IsobaricPlacementStartsOverAtOnePair) {
  OpenWith(DriverFile("woofer", 30.0, 0.4));
  auto* count = Find<QComboBox>("cbDriverNum");
  // Index 3 is chosen so the reset to "1" below is visible.
  count->setCurrentIndex(3);
  Find<QRadioButton>("rbIsoBarik")->click();
  // Switching to isobaric placement selects the first entry, "1", while the list keeps its 100
  // entries.
  EXPECT_EQ(count->currentText(), "1");
  EXPECT_EQ(count->count(), 100);
  // Visibility is judged relative to the wizard, not the screen.
  EXPECT_TRUE(Find("lblIsoPairs")->isVisibleTo(&wizard_));
  EXPECT_EQ(Find("PlacePic")->property("picture").toString(), "PLACEISO");
}

TEST_F(NewProjectWizard, TreeItemsNameTheirFileAndARescanLeavesNoneDangling) {
  // Both files exist before ShowWizard, so the tree built on showing holds both under a single
  // top-level item.
  DriverFile("first", 30.0, 0.4);
  DriverFile("second", 40.0, 0.5);
  wizard_.ShowWizard();
  auto* tree = Find<QTreeWidget>("treeDrivers");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* second = tree->topLevelItem(0)->child(1);
  EXPECT_EQ(second->text(0), "second");
  // The tooltip is the bare file name without the folder.
  EXPECT_EQ(second->toolTip(0), "second.bdr");
  tree->setCurrentItem(second);
  EXPECT_EQ(Text("lblDriver"), "Test second");
  EXPECT_TRUE(Find<QPushButton>("btnNext")->isEnabled());

  // The list is read again behind the tree's back: its old items name no driver any more.
  QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
  // Rereads the driver list without telling the tree, so items built earlier no longer match a
  // loaded driver.
  database_.Invalidate();
  database_.EnsureLoaded();
  tree->setCurrentItem(first);
  // A stale item shows "N/A" and disables Next instead of selecting a driver.
  EXPECT_EQ(Text("lblDriver"), "N/A");
  EXPECT_FALSE(Find<QPushButton>("btnNext")->isEnabled());
  // "Refresh" reads the folder again and shows what it holds now.
  DriverFile("third", 50.0, 0.5);
  // Refresh rereads the folder and rebuilds the tree, which now holds the third file too.
  Find<QPushButton>("btnRefresh")->click();
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
}

TEST_F(NewProjectWizard, ADriverFileThatCannotBeReadLeavesTheSelectionAsItWas) {
  OpenWith(DriverFile("woofer", 30.0, 0.4));
  // Back on the driver page with "woofer" still selected.
  Prev();
  const std::string garbage = settings_.FDriversFolder + "garbage.bdr";
  test::WriteFile(garbage, "not a driver");
  dialogs_.Files = {QString::fromStdString(garbage)};
  Find<QPushButton>("SpeedButton1")->click();
  // Exactly one message, and it starts with the unreadable file's path.
  ASSERT_EQ(dialogs_.Messages.size(), 1);
  EXPECT_TRUE(dialogs_.Messages[0].startsWith(QString::fromStdString(garbage))) << dialogs_.Messages[0].toStdString();
  // The earlier driver stays selected, and the page does not advance as a successful load would.
  EXPECT_EQ(Text("lblDriver"), "Test woofer");
  EXPECT_EQ(wizard_.CurrentPage(), TPage::Driver);
}

}  // namespace
}  // namespace bextor
