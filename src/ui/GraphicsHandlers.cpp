// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the graphics page: every graph on show is read back from the
// current report and planned and drawn by the graph units.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/GraphReader.h"
#include "graphs/drawing/GraphDrawing.h"
#include "graphs/geometry/GraphNaming.h"
#include "graphs/geometry/GraphPlan.h"
#include "text/FileName.h"
#include "ui/BrekkaForm.h"

namespace brekka {

namespace {

// Uses the error_code overload, so a missing path, a directory or a path that cannot be examined
// gives false instead of throwing. The file handlers rely on this to tell the user to pick another
// file rather than failing later in the reader or the picture loader.
bool IsRegularFile(const std::string& name) {
    std::error_code error;
    return std::filesystem::is_regular_file(name, error);
}

} // namespace

// The save and open buttons trigger the two actions rather than the handlers, so a button and its
// action always run the same code. The save button's enabled state is copied from GraphSaveAction
// whenever the action changes. The line after the connections copies it once, because changed only
// reports later changes. The lambda's context is the button itself, so the connection ends with
// the button.
void TBrekkaForm::ConnectGraphicsHandlers() {
    GraphicsTab* g = GraphicsTabSheet;
    connect(OutputTabSheet->GraphicsButton, &QPushButton::clicked, this,
            &TBrekkaForm::GraphicsButtonClick);
    connect(g->GoButton, &QPushButton::clicked, this, &TBrekkaForm::GoButtonClick);
    connect(g->SelectButton, &QPushButton::clicked, this, &TBrekkaForm::SelectButtonClick);
    connect(g->ConfButton, &QPushButton::clicked, this, &TBrekkaForm::ConfButtonClick);
    connect(g->BlockButton, &QPushButton::clicked, this, &TBrekkaForm::BlockButtonClick);
    connect(g->CalcObs_Button, &QPushButton::clicked, this, &TBrekkaForm::CalcObs_ButtonClick);
    connect(g->BPButton, &QPushButton::clicked, this, &TBrekkaForm::BPbuttonClick);
    connect(g->MakeGraphButton, &QPushButton::clicked, this, &TBrekkaForm::MakeGraphButtonClick);
    connect(g->SaveBlWhButton, &QPushButton::clicked, this, &TBrekkaForm::SaveBlWhButtonClick);
    connect(g->SaveGraphButton, &QPushButton::clicked, GraphSaveAction, &QAction::trigger);
    connect(g->SeeGraphButton, &QPushButton::clicked, GraphOpenAction, &QAction::trigger);
    connect(GraphSaveAction, &QAction::triggered, this, &TBrekkaForm::GraphSaveActionExecute);
    connect(GraphOpenAction, &QAction::triggered, this, &TBrekkaForm::GraphOpenActionExecute);
    // A button bound to an action is usable exactly when its action is.
    connect(GraphSaveAction, &QAction::changed, g->SaveGraphButton,
            [this, g] { g->SaveGraphButton->setEnabled(GraphSaveAction->isEnabled()); });
    g->SaveGraphButton->setEnabled(GraphSaveAction->isEnabled());
}

// The report of the current run or of the last report opened; the variance table
// on the output page stands for its report. Empty when there is none.
std::string TBrekkaForm::GraphReportName() const {
    // Takes data_.FileName by reference, so the result always follows the name the current run or
    // the last opened report left there.
    const std::string& name = data_.FileName;
    std::error_code error;
    // An input file or spreadsheet columns just opened: no report yet.
    if (name.empty() || HasExtension(name, ".inp") || IsColumnFileName(name) ||
        std::filesystem::is_directory(name, error)) {
        // A directory check that fails sets the error and counts as "not a directory", so such a
        // name falls through to the report branch below.
        return {};
    }
    // A variance table maps to the report with the same stem, for example "run.var" to "run.out".
    // Any other remaining name is returned unchanged as the report.
    return HasExtension(name, ".var") ? ChangeFileExt(name, ".out") : name;
}

// Every graph handler calls this before planning, so each redraw reads the report afresh instead
// of trusting earlier graphData_.
bool TBrekkaForm::ReadGraphReport() {
    const std::string name = GraphReportName();
    if (name.empty()) {
        Message("There is no report to draw a graph from: calculate, or open an output file "
                "with \"Make graph\"");
        return false;
    }
    // The variable option is copied from the run data before reading, so the reader sees the
    // current choice of one or two independent variables.
    graphData_.VarOption = static_cast<VariableOption>(data_.VarOption);
    try {
        ReadOutputForGraph(name, graphData_, graphState_);
    } catch (const ReadError& error) {
        Message(error.what());
        return false;
    }
    return true;
}

// The graph is planned from the current GraphKind and the three flags BeltOn, BlockOn and
// ColourMode. This is why the toggle and save handlers set those members before calling here and
// restore them afterwards. On failure the planner's message is shown and shownType_ keeps the type
// of the graph already on screen.
std::optional<GraphPlan> TBrekkaForm::PlanShownGraph(const AxisTitles& titles) {
    GraphPlanResult result = PlanGraph(graphState_, graphData_,
                                       GraphChoice{GraphKind, BeltOn, BlockOn, ColourMode}, titles);
    if (!result.plan) {
        Message(result.message);
        return std::nullopt;
    }
    // The type recorded here is what ShowTogglesByType and the calc-obs toggle use to decide which
    // buttons fit the graph.
    shownType_ = result.plan->state.ShownType;
    return std::move(result.plan);
}

void TBrekkaForm::ShowGraph(const GraphPlan& plan) {
    GraphicsTab* g = GraphicsTabSheet;
    // As many pixels as the screen has under the picture: sharp at any density.
    g->GraphImage->setPixmap(
        QPixmap::fromImage(DrawGraphForScreen(plan, g->GraphImage->devicePixelRatioF())));
    // "Confidence help" takes the place of "Select graph" when that is hidden.
    g->BPButton->move(g->SelectButton->isHidden() ? g->SelectButton->x() - 4 : 128, 489);
    g->BPButton->show();
    // The drawn graph replaces an opened picture on the screen.
    g->PictureImage->hide();
    g->GraphImage->show();
}

// The choice of a two-variable graph, the radio captions by the reported sequence.
void TBrekkaForm::ShowChoices() {
    // Clears everything that belongs to a drawn graph, so the panel is never shown over a graph
    // whose toggles still work.
    GraphicsTab* g = GraphicsTabSheet;
    g->CalcObs_Button->hide();
    g->CalcObs_Button->setText("See calc-obs graph");
    for (QWidget* each :
         {static_cast<QWidget*>(g->GraphImage), static_cast<QWidget*>(g->BPButton),
          static_cast<QWidget*>(g->ConfButton), static_cast<QWidget*>(g->BlockButton),
          static_cast<QWidget*>(g->SaveGraphButton), static_cast<QWidget*>(g->SaveBlWhButton),
          static_cast<QWidget*>(g->SelectButton)}) {
        each->hide();
    }
    // Nothing is on show that could be saved.
    GraphSaveAction->setEnabled(false);
    HelpForm->hide();
    // The key is compared with its leading space. Any other key, including an empty one, gives the
    // Y-Z captions. Only the captions swap: each radio button still stands for the same
    // KindOfGraph in GoButtonClick.
    const bool yx = graphData_.SummaryKey == " Y-X";
    g->Y_XRadioButton->setText(yx ? "Y-X function" : "Y-Z function");
    g->YXr_ZRadioButton->setText(yx ? "Residuals-Z function" : "Residuals-X function");
    g->Calc_ObsRadioButton->setText("Calculated-observed");
    g->Y_ZRadioButton->setText(yx ? "Y-Z data plot" : "Y-X data plot");
    g->X_ZRadioButton->setText(yx ? "X-Z data plot" : "Z-X data plot");
    g->ChoicesPanel->show();
    g->ChoicesPanel->raise();
}

// The toggles that fit the graph on show: the block for types 2 to 4, the
// calculated-observed graph for a function with breakpoint.
void TBrekkaForm::ShowTogglesByType(bool oneVariable) {
    // For example, type 3 shows both the block and calc-obs buttons, type 5 shows only calc-obs,
    // and types 0 and 1 show neither. For two-variable graphs the caller decides whether the belt
    // button is visible.
    GraphicsTab* g = GraphicsTabSheet;
    const bool block = shownType_ >= 2 && shownType_ <= 4;
    g->BlockButton->setVisible(block);
    g->CalcObs_Button->setVisible(shownType_ >= 2);
    if (oneVariable) {
        // Every graph of one variable has its belt.
        g->ConfButton->show();
    }
}

// If the report cannot be read, nothing changes and the page stays where it is. A two-variable
// report only opens the choice panel. A one-variable report is planned and drawn at once, and a
// failed plan returns before GraphShown is set and before the page changes.
void TBrekkaForm::GraphicsButtonClick() {
    if (!ReadGraphReport()) {
        return;
    }
    GraphicsTab* g = GraphicsTabSheet;
    g->PictureImage->hide();
    if (graphData_.IsTwoVariable()) {
        ShowChoices();
    } else {
        GraphKind = KindOfGraph::OneVariable;
        const std::optional<GraphPlan> graph = PlanShownGraph();
        if (!graph) {
            return;
        }
        g->SaveGraphButton->show();
        g->SaveBlWhButton->show();
        GraphSaveAction->setEnabled(true);
        g->SelectButton->hide();
        g->ChoicesPanel->hide();
        g->CalcObs_Button->setText("See calc-obs graph");
        ShowTogglesByType(true);
        ShowGraph(*graph);
    }
    GraphShown = true;
    PageControl1->setCurrentWidget(GraphicsTabSheet);
}

// Reads the report before touching any state, so a missing report leaves the panel and the toggles
// as they were.
void TBrekkaForm::GoButtonClick() {
    GraphicsTab* g = GraphicsTabSheet;
    if (!ReadGraphReport()) {
        return;
    }
    // A toggle whose caption offers "Restore" is currently off; each new graph chosen here starts
    // with its belt and block on again.
    if (g->ConfButton->text() == "Restore conf. belt") {
        g->ConfButton->setText("Remove conf. belt");
        BeltOn = true;
    }
    if (g->BlockButton->text() == "Restore conf. block") {
        g->BlockButton->setText("Remove conf. block");
        BlockOn = true;
    }
    // The radio buttons are checked in panel order, and a one-variable report ignores them. If
    // none is checked, a message is shown and nothing is drawn.
    if (!graphData_.IsTwoVariable()) {
        GraphKind = KindOfGraph::OneVariable;
    } else if (g->Y_XRadioButton->isChecked()) {
        GraphKind = KindOfGraph::YX;
    } else if (g->YXr_ZRadioButton->isChecked()) {
        GraphKind = KindOfGraph::ResidualsZ;
    } else if (g->Calc_ObsRadioButton->isChecked()) {
        GraphKind = KindOfGraph::CalcObs;
    } else if (g->Y_ZRadioButton->isChecked()) {
        GraphKind = KindOfGraph::YZData;
    } else if (g->X_ZRadioButton->isChecked()) {
        GraphKind = KindOfGraph::XZData;
    } else {
        Message(" The desired type of graph could not be assessed");
        return;
    }
    const std::optional<GraphPlan> graph = PlanShownGraph();
    if (!graph) {
        return;
    }
    // Only the graphs of a function have a belt.
    g->ConfButton->setVisible(GraphKind <= KindOfGraph::ResidualsZ);
    GraphShown = true;
    g->SelectButton->setVisible(GraphKind != KindOfGraph::OneVariable);
    HelpForm->hide();
    g->ChoicesPanel->hide();
    g->SaveGraphButton->show();
    g->SaveBlWhButton->show();
    GraphSaveAction->setEnabled(true);
    g->CalcObs_Button->setText("See calc-obs graph");
    ShowTogglesByType(GraphKind == KindOfGraph::OneVariable);
    ShowGraph(*graph);
}

// Rereads the report so the choice captions follow the sequence of the current report. The opened
// picture is hidden even when the read fails.
void TBrekkaForm::SelectButtonClick() {
    GraphicsTab* g = GraphicsTabSheet;
    g->PictureImage->hide();
    if (ReadGraphReport()) {
        ShowChoices();
    }
}

// The caption holds the state: "Remove conf. belt" means the belt is now on, so this click turns
// it off. The flag is set before planning because PlanShownGraph reads it. After a failed read or
// plan it is set back to its old value, and the caption changes only after success, so caption and
// flag never disagree.
void TBrekkaForm::ConfButtonClick() {
    GraphicsTab* g = GraphicsTabSheet;
    const bool remove = g->ConfButton->text() == "Remove conf. belt";
    BeltOn = !remove;
    if (!ReadGraphReport()) {
        BeltOn = remove;
        return;
    }
    const std::optional<GraphPlan> graph = PlanShownGraph();
    if (!graph) {
        BeltOn = remove;
        return;
    }
    g->ConfButton->setText(remove ? "Restore conf. belt" : "Remove conf. belt");
    ShowGraph(*graph);
}

// The block toggle works the same way as the belt toggle, with BlockOn and the block captions.
void TBrekkaForm::BlockButtonClick() {
    GraphicsTab* g = GraphicsTabSheet;
    const bool remove = g->BlockButton->text() == "Remove conf. block";
    BlockOn = !remove;
    if (!ReadGraphReport()) {
        BlockOn = remove;
        return;
    }
    const std::optional<GraphPlan> graph = PlanShownGraph();
    if (!graph) {
        BlockOn = remove;
        return;
    }
    g->BlockButton->setText(remove ? "Restore conf. block" : "Remove conf. block");
    ShowGraph(*graph);
}

// Two states, chosen by the caption. Going to calc-obs, the kind and type to return to are saved
// only once the calc-obs plan has succeeded, so a failed attempt keeps the earlier return target.
// Coming back, a failed plan sets GraphKind to CalcObs again, because that graph is still on
// screen.
void TBrekkaForm::CalcObs_ButtonClick() {
    GraphicsTab* g = GraphicsTabSheet;
    if (!ReadGraphReport()) {
        return;
    }
    if (g->CalcObs_Button->text() == "See calc-obs graph") {
        const int previousType = shownType_;
        const KindOfGraph previousKind = GraphKind;
        GraphKind = KindOfGraph::CalcObs;
        const std::optional<GraphPlan> graph = PlanShownGraph();
        if (!graph) {
            GraphKind = previousKind;
            return;
        }
        savedType_ = previousType;
        savedKind_ = previousKind;
        // The calculated-observed graph has no belt or block, so both toggles are hidden while it
        // is on show.
        g->ConfButton->hide();
        g->BlockButton->hide();
        g->CalcObs_Button->setText("See regres. graph");
        ShowGraph(*graph);
        return;
    }
    // Back to the very graph shown before, with its own arrays and relation.
    GraphKind = savedKind_;
    const std::optional<GraphPlan> graph = PlanShownGraph();
    if (!graph) {
        GraphKind = KindOfGraph::CalcObs;
        return;
    }
    g->ConfButton->show();
    // Visibility comes from the saved type, the type of the graph being returned to, with the same
    // ranges as ShowTogglesByType.
    g->BlockButton->setVisible(savedType_ >= 2 && savedType_ <= 4);
    g->CalcObs_Button->setVisible(savedType_ >= 2);
    g->CalcObs_Button->setText("See calc-obs graph");
    ShowGraph(*graph);
}

// Shows the confidence help window and raises it above the main window.
void TBrekkaForm::BPbuttonClick() {
    HelpForm->show();
    HelpForm->raise();
}

void TBrekkaForm::MakeGraphButtonClick() {
    Message("Determine folder and file name for graph creation");
    OutputReadActionExecute();
}

// Everything that could act on the old report is hidden, and saving is disabled, before the dialog
// opens. If the dialog is cancelled, the function returns before the folder or GraphShown change.
void TBrekkaForm::OutputReadActionExecute() {
    GraphicsTab* g = GraphicsTabSheet;
    OutputTab* output = OutputTabSheet;
    for (QWidget* each :
         {static_cast<QWidget*>(g->GraphImage), static_cast<QWidget*>(g->PictureImage),
          static_cast<QWidget*>(g->SaveGraphButton), static_cast<QWidget*>(g->SaveBlWhButton),
          static_cast<QWidget*>(g->SelectButton), g->ChoicesPanel,
          static_cast<QWidget*>(output->OutputMemo), static_cast<QWidget*>(g->BPButton),
          static_cast<QWidget*>(output->GraphicsButton),
          static_cast<QWidget*>(output->SymbolsButton),
          static_cast<QWidget*>(output->AnovaButton)}) {
        each->hide();
    }
    HelpForm->hide();
    SymbolsForm->hide();
    GraphSaveAction->setEnabled(false);

    const std::optional<std::string> name = dialogs_.OpenFile(OutputReadDialog);
    if (!name) {
        Message("No output file selected");
        g->CalcObs_Button->hide();
        return;
    }
    // A name that is not a regular file only gives a message. Control still reaches the folder and
    // GraphShown lines below.
    if (!IsRegularFile(*name)) {
        Message("File does not exist, please select another one,");
    } else {
        // A report that cannot be read does not become the current one.
        const std::string previousName = data_.FileName;
        data_.FileName = *name;
        if (!ReadGraphReport()) {
            data_.FileName = previousName;
        } else if (graphData_.IsTwoVariable()) {
            ShowChoices();
        } else {
            GraphKind = KindOfGraph::OneVariable;
            if (const std::optional<GraphPlan> graph = PlanShownGraph()) {
                g->SaveGraphButton->show();
                g->SaveBlWhButton->show();
                GraphSaveAction->setEnabled(true);
                g->SelectButton->hide();
                HelpForm->hide();
                ShowTogglesByType(true);
                ShowGraph(*graph);
            } else {
                g->CalcObs_Button->hide();
            }
        }
    }
    // The folder of the chosen name is remembered even when the file was missing or could not be
    // read as a report.
    SetDialogFolder(Folder(*name));
    g->CalcObs_Button->setText("See calc-obs graph");
    GraphShown = true;
}

// Loads a saved picture and shows it in place of a drawn graph. If the dialog is cancelled, the
// file is missing or the picture cannot be decoded, only a message is shown and the drawn graph
// stays as it was.
void TBrekkaForm::GraphOpenActionExecute() {
    GraphicsTab* g = GraphicsTabSheet;
    g->CalcObs_Button->hide();
    g->CalcObs_Button->setText("See calc-obs graph");
    const std::optional<std::string> name = dialogs_.OpenFile(GraphOpenDialog);
    if (!name) {
        Message("No graphics file selected");
        return;
    }
    if (!IsRegularFile(*name)) {
        Message("File does not exist, please select another one");
        return;
    }
    QString error;
    // The loader reports its reason through error, and a null image is the only failure test made
    // here.
    const QImage picture = LoadGraphPicture(QString::fromStdString(*name), &error);
    if (picture.isNull()) {
        Message(error.toStdString());
        return;
    }
    g->PictureImage->setPixmap(QPixmap::fromImage(picture));
    SetDialogFolder(Folder(*name));
    GraphShown = true;
    g->PictureImage->show();
    g->PictureImage->raise();
    g->GraphImage->hide();
    GraphSaveAction->setEnabled(true);
    g->SaveGraphButton->show();
    g->SaveBlWhButton->show();
    OutputTab* output = OutputTabSheet;
    // The toggles would redraw a graph that is not on show.
    for (QWidget* each :
         {g->ChoicesPanel, static_cast<QWidget*>(output->OutputMemo),
          static_cast<QWidget*>(output->GraphicsButton),
          static_cast<QWidget*>(output->SymbolsButton), static_cast<QWidget*>(output->AnovaButton),
          static_cast<QWidget*>(g->BPButton), static_cast<QWidget*>(g->ConfButton),
          static_cast<QWidget*>(g->BlockButton)}) {
        each->hide();
    }
    HelpForm->hide();
    PageControl1->setCurrentWidget(GraphicsTabSheet);
}

// The menu action and the colour save button both come here, through the action.
void TBrekkaForm::GraphSaveActionExecute() {
    SaveGraph(true);
}

// Saves in black and white; the screen keeps the colour graph.
void TBrekkaForm::SaveBlWhButtonClick() {
    SaveGraph(false);
}

// ColourMode is switched only around each planning call and is always set back to true. Because of
// this, every other redraw, including the toggles, stays in colour. If reading or planning fails,
// the function returns after that reset and the dialog never opens.
void TBrekkaForm::SaveGraph(bool colour) {
    ColourMode = colour;
    std::optional<GraphPlan> plan;
    if (ReadGraphReport()) {
        plan = PlanShownGraph();
    }
    ColourMode = true;
    if (!plan) {
        return;
    }
    // The colour graph is the one on show; a black-and-white one goes only into
    // its file, and the screen keeps what it showed.
    if (colour) {
        ShowGraph(*plan);
    }
    // The filter and default extension come from the format of the last successful save. The
    // proposed name keeps only its file name part, so the dialog's own folder is used.
    GraphSaveDialog.Filter = GraphSaveFilter(graphFileFormat_);
    GraphSaveDialog.DefaultExt = FormatInfo(graphFileFormat_).name;
    GraphSaveDialog.FileName =
        std::filesystem::path(ProposedGraphFileName(GraphReportName(), GraphKind, graphFileFormat_))
            .filename()
            .string();
    const AxisTitles offered = SuggestedAxisTitles(*plan);
    const std::optional<GraphSaveAnswer> answer =
        dialogs_.SaveGraphFile(GraphSaveDialog, offered.X, offered.Y);
    if (!answer) {
        Message("The graph was not saved");
        return;
    }
    const std::string& name = answer->FileName;
    std::error_code error;
    // A file that exists is overwritten only after a yes. A no ends the save without a message.
    if (std::filesystem::exists(name, error) &&
        !data_.AskYesNo("The file already exists, overwrite?")) {
        return;
    }
    // If both titles come back empty, the plan made before the dialog is written unchanged. If
    // either is given, the graph is planned again with both titles in the same colour mode.
    if (!answer->XTitle.empty() || !answer->YTitle.empty()) {
        ColourMode = colour;
        plan = PlanShownGraph(AxisTitles{answer->XTitle, answer->YTitle});
        ColourMode = true;
        if (!plan) {
            return;
        }
    }
    GraphOutput output;
    // A name of no known kind is a bitmap, as it always was.
    output.format = FormatFromFileName(name).value_or(GraphFileFormat::Bmp);
    QString failure;
    if (!WriteGraphFile(*plan, QString::fromStdString(name), output, &failure)) {
        Message(failure.toStdString());
        return;
    }
    // The format is remembered only after the file was written, so the next dialog offers it.
    graphFileFormat_ = output.format;
    Message("The graph was saved in  " + name);
    SetDialogFolder(Folder(name));
}

} // namespace brekka
