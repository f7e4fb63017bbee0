/*
 * Keeps a draft filter that the rows show and edit, built from the chosen type (or copied from the
 * filter being edited). Each keystroke runs EntriesChanged: ReadRows puts the changed rows into
 * the draft, Rejection checks it with EntryError, then Calculate and Rejection, and the reason
 * label and Add follow the result. When editing, a draft that passes is copied into the project's
 * filter at once. When adding, Add moves the draft itself into the project's filter list.
 */
#include "form_filtereditor.h"
#include "ui_form_filtereditor.h"

#include "filters/filter.h"
#include "filters/filter_crossover.h"
#include "project/Project.h"
#include "settings/FieldInput.h"
#include "settings/NumberText.h"
#include "gui/HelpPages.h"

#include <QPalette>

namespace bextor {

namespace {

const QColor kErrorColour(192, 0, 0);

// Kind 0 and unit index 0 are the same ones ReadRows passes to ReadFieldText, so a shown value
// reads back under the same rules.
QString ShownValue(double value) { return QString::fromStdString(Val2Str(0, 0, value)); }

// The same type's filter with `from`'s sub-type and parameters.
void CopyParameters(const TFilterBase& from, TFilterBase& to) {
  to.FSubType = from.FSubType;
  // Writes through each parameter's FValue pointer into `to`'s own fields; `to` needs at least as
  // many parameters as `from`, which the same filter type gives.
  for (std::size_t i = 0; i < from.FParams.size(); ++i) *to.FParams[i].FValue = *from.FParams[i].FValue;
}

bool IsCrossover(const TFilterBase& filter) {
  return filter.FFilterType == ftLowpass || filter.FFilterType == ftHighpass;
}

// A core reason as a sentence.
QString Sentence(const std::string& reason) {
  QString text = QString::fromStdString(reason);
  // An empty reason stays empty, which leaves the reason label blank.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

TfrmFilterEditor::TfrmFilterEditor(TProject& project, TFilterBase* filter, std::function<void()> on_change,
                                   QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::TfrmFilterEditor>()), FProject(project), FTarget(filter),
      FOnChange(std::move(on_change)) {
  FUi->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  InstallHelpKey(*this, "filters.html#filter-editor");
  QPalette palette = FUi->lblReason->palette();
  palette.setColor(QPalette::WindowText, kErrorColour);
  FUi->lblReason->setPalette(palette);
  // Room for two lines of reason up front, because the window size is fixed once the constructor
  // ends.
  FUi->lblReason->setMinimumHeight(2 * FUi->lblReason->fontMetrics().lineSpacing());
  // Rows and the sub-type come and go with the type; the window keeps its size.
  for (QWidget* control : findChildren<QWidget*>()) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
  }
  for (std::string_view name : FilterTypeNames)
    FUi->cbType->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));

  const bool adding = !FTarget;
  // When editing, the draft is a separate filter of the target's type, so typing changes the
  // target only through ApplyToTarget.
  FDraft = CreateFilter(adding ? ftLowpass : FTarget->FFilterType, TransformStart(FProject));
  if (!adding) CopyParameters(*FTarget, *FDraft);
  FUi->btnAdd->setVisible(adding);
  FUi->cbType->setEnabled(adding);
  FUi->btnCancel->setText(adding ? QStringLiteral("Cancel") : QStringLiteral("Close"));
  // The type list was filled in FilterTypeNames order, so a filter type number is its list index.
  FUi->cbType->setCurrentIndex(FDraft->FFilterType);
  SetLabels();
  // Only EntryError here: Calculate has not run on the draft yet.
  ShowReason(Sentence(FDraft->EntryError()));
  // Taken while every control still counts for the layout, since hidden ones keep their space.
  setFixedSize(sizeHint());

  // Only the user's choices and typing count; the fills above set the controls silently.
  connect(FUi->cbType, &QComboBox::activated, this, &TfrmFilterEditor::TypeChosen);
  connect(FUi->cbSubType, &QComboBox::activated, this, &TfrmFilterEditor::SubTypeChosen);
  for (const TRow& row : Rows()) connect(row.Edit, &QLineEdit::textEdited, this, &TfrmFilterEditor::EntriesChanged);
  connect(FUi->btnAdd, &QPushButton::clicked, this, &TfrmFilterEditor::AddClicked);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

TfrmFilterEditor::~TfrmFilterEditor() = default;

std::array<TfrmFilterEditor::TRow, 4> TfrmFilterEditor::Rows() const {
  return {{{FUi->lblPar1, FUi->edPar1, FUi->lblPar1Unit},
           {FUi->lblPar2, FUi->edPar2, FUi->lblPar2Unit},
           {FUi->lblPar3, FUi->edPar3, FUi->lblPar3Unit},
           {FUi->lblPar4, FUi->edPar4, FUi->lblPar4Unit}}};
}

void TfrmFilterEditor::SetLabels() {
  FUi->cbSubType->clear();
  for (const std::string& name : FDraft->FSubTypeNames) FUi->cbSubType->addItem(QString::fromStdString(name));
  // With no sub-types, index -1 leaves the hidden list without a selection.
  FUi->cbSubType->setCurrentIndex(FDraft->FSubTypeNames.empty() ? -1 : FDraft->FSubType);
  FUi->lblSubType->setVisible(!FDraft->FSubTypeNames.empty());
  FUi->cbSubType->setVisible(!FDraft->FSubTypeNames.empty());
  const auto rows = Rows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const bool shown = k < FDraft->FParams.size();
    for (QWidget* control : {static_cast<QWidget*>(rows[k].Caption), static_cast<QWidget*>(rows[k].Edit),
                             static_cast<QWidget*>(rows[k].Unit)})
      control->setVisible(shown);
    if (!shown) continue;
    const TFilterParam& param = FDraft->FParams[k];
    rows[k].Caption->setText(QString::fromStdString(param.FName));
    rows[k].Edit->setAccessibleName(QString::fromStdString(param.FName));
    rows[k].Edit->setText(ShownValue(*param.FValue));
    // A previous Linkwitz-Riley choice may have locked the first row; ShowLinkwitzRileyOrder below
    // locks it again if needed.
    rows[k].Edit->setReadOnly(false);
    rows[k].Unit->setText(QString::fromStdString(param.FUnit));
  }
  ShowLinkwitzRileyOrder();
}

void TfrmFilterEditor::ShowLinkwitzRileyOrder() {
  // The order edit of a Linkwitz-Riley crossover shows the order it always has.
  if (!IsCrossover(*FDraft)) return;
  auto& crossover = static_cast<TFilter_Crossover&>(*FDraft);
  // The first row is taken as the crossover's order row.
  const bool forced = crossover.FSubType == caLinkwitzRiley;
  if (forced) {
    crossover.FOrder = 4.0;
    FUi->edPar1->setText(ShownValue(crossover.FOrder));
  }
  FUi->edPar1->setReadOnly(forced);
}

void TfrmFilterEditor::TypeChosen(int index) {
  // The type is fixed when editing, and choosing the current type again keeps the draft and its
  // typed values.
  if (FTarget || index == FDraft->FFilterType) return;
  FDraft = CreateFilter(index, TransformStart(FProject));
  SetLabels();
  // setText in SetLabels cleared the edits' modified flags, so ReadRows keeps the new filter's
  // defaults and only the check runs.
  EntriesChanged();
}

void TfrmFilterEditor::SubTypeChosen(int index) {
  FDraft->FSubType = index;
  ShowLinkwitzRileyOrder();
  EntriesChanged();
}

void TfrmFilterEditor::EntriesChanged() {
  bool complete = true;
  QString reason = ReadRows(complete);
  // Rejection runs Calculate, so it waits until every row holds a whole number.
  if (complete && reason.isEmpty()) reason = Rejection();
  ShowReason(reason);
  const bool takeable = complete && reason.isEmpty();
  FUi->btnAdd->setEnabled(takeable);
  // A draft that fails sends nothing, so the target keeps its last values that passed.
  if (takeable && FTarget) ApplyToTarget();
}

QString TfrmFilterEditor::ReadRows(bool& complete) {
  QString reason;
  const auto rows = Rows();
  for (std::size_t k = 0; k < FDraft->FParams.size() && k < rows.size(); ++k) {
    // A row the user has not touched keeps its exact value, not the three decimals shown.
    if (!rows[k].Edit->isModified()) continue;
    const TFieldText read = ReadFieldText(rows[k].Edit->text().toStdString(), 0, 0, TValueRange::Any);
    if (read.State == TFieldTextState::Number)
      *FDraft->FParams[k].FValue = read.Value;
    else if (read.State == TFieldTextState::Incomplete)
      complete = false;
    else if (reason.isEmpty())
      reason = QString::fromStdString(FieldTextMessage(read, FDraft->FParams[k].FName, TValueRange::Any));
  }
  return reason;
}

QString TfrmFilterEditor::Rejection() {
  if (const std::string error = FDraft->EntryError(); !error.empty()) return Sentence(error);
  // Rejection judges the computed coefficients, so Calculate must run first.
  FDraft->Calculate();  // the coefficients may still not be finite
  return Sentence(FDraft->Rejection());
}

void TfrmFilterEditor::ShowReason(const QString& reason) { FUi->lblReason->setText(reason); }

void TfrmFilterEditor::ApplyToTarget() {
  CopyParameters(*FDraft, *FTarget);
  // The copied parameters take effect only once the target recomputes.
  FTarget->Calculate();
  FProject.SetModified(true);
  if (FOnChange) FOnChange();
}

void TfrmFilterEditor::AddClicked() {
  // FDraft is empty after a successful Add, so a second click does nothing.
  if (FTarget || !FDraft) return;
  // Checked again at the moment of adding; ShowReason returns void, so this shows the reason and
  // stops.
  if (const QString reason = Rejection(); !reason.isEmpty()) return ShowReason(reason);
  // The project now owns the filter.
  FProject.Filters.push_back(std::move(FDraft));
  FProject.SetModified(true);
  if (FOnChange) FOnChange();
  close();
}

}  // namespace bextor
