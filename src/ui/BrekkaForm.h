// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: menu, status line and the five pages, with the handlers of the
// intro, input and output pages and the Save-Calculate driver.
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

#include "data/DataModule.h"
#include "data/GraphState.h"
#include "data/GridText.h"
#include "data/RunSettings.h"
#include "engine/Calculation.h"
#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphPlan.h"
#include "ui/BaseForm.h"
#include "ui/Dialogs.h"
#include "ui/FiguresTab.h"
#include "ui/FinishForm.h"
#include "ui/GraphicsTab.h"
#include "ui/InputHistory.h"
#include "ui/InputTab.h"
#include "ui/IntroTab.h"
#include "ui/OutputTab.h"
#include "ui/TextWindows.h"

namespace brekka {

class TBrekkaForm : public TBaseForm {
    Q_OBJECT
public:
    using PauseFn = std::function<void(int milliseconds)>;
    TBrekkaForm(TDMBrekka& data, RunSettings& settings, Dialogs& dialogs);
    ~TBrekkaForm() override;

    // The pause between progress lines; tests give one that does not wait.
    void SetPause(PauseFn pause) { pause_ = std::move(pause); }
    // The window's place and size for a screen of this size (height 0: not known).
    void PlaceForScreen(int screenWidth, int screenHeight = 0);

    // Windows the main window shows.
    TFinishForm* FinishForm;
    TSymbolsForm* SymbolsForm;
    THelpForm* HelpForm;
    TMoreInfoForm* MoreInfoForm;

    QTabWidget* PageControl1;
    IntroTab* IntroTabSheet;
    FiguresTab* Figures_TabSheet;
    InputTab* InputTabSheet;
    OutputTab* OutputTabSheet;
    GraphicsTab* GraphicsTabSheet;

    QMenuBar* MainMenu1;
    QAction* InputOpenAction;
    QAction* OutputOpenAction;
    QAction* GraphOpenAction;
    QAction* InputSaveAction;
    QAction* GraphSaveAction;
    QAction* FileExit1;
    QAction* EditCopy1;
    QAction* EditCut1;
    QAction* EditPaste1;
    QAction* EditDelete1;
    QAction* EditUndo1;
    QAction* EditRedo1;
    // Typing, pastes, cuts and deletions in the grid, "Clear data" and the rows
    // inserted, removed or added, as the user may undo them.
    QUndoStack* UndoStack;

    // Marks of the window.
    bool DataLoaded = false;
    bool Pasting = false;
    int RowsWithValues = 0;
    int PreviousNrOfData = 15;
    bool ResultShown = false;
    bool GraphShown = false;
    bool BeltOn = true;
    bool BlockOn = true;
    bool ColourMode = true;
    KindOfGraph GraphKind = KindOfGraph::OneVariable;
    bool Running = false; // a calculation is under way

    // The six file dialogs; SetDialogFolder points them all to one folder.
    FileDialogSpec InputOpenDialog{"Open input",
                                   "Input files (*.inp *.csv *.txt)|*.inp;*.csv;*.txt|"
                                   "Brekka input files (*.inp)|*.inp|"
                                   "Spreadsheet columns (*.csv)|*.csv|"
                                   "Text columns (*.txt)|*.txt|All files (*)|*",
                                   "inp", "", ""};
    // Proposes the name of the file opened, with .inp for spreadsheet columns.
    FileDialogSpec InputSaveDialog{"Save input", "Input files (*.inp)|*.inp", "inp", "", ""};
    FileDialogSpec OutputOpenDialog{"Open output", "Output files (*.out)|*.out", ".out", "", ""};
    FileDialogSpec OutputReadDialog{"Open output for a graph", "Output files (*.out)|*.out", "out",
                                    "", ""};
    FileDialogSpec GraphOpenDialog{"Open graph",
                                   "Graph files (*.bmp *.png)|*.bmp;*.png|"
                                   "Image files (*.bmp)|*.bmp|PNG picture (*.png)|*.png",
                                   "bmp", "", ""};
    // Saved by the name's extension (.bmp, .png, .svg, .pdf), any other as bitmap.
    // Filter, default extension and name follow the graph and the last format saved.
    FileDialogSpec GraphSaveDialog{"Save graph",
                                   "Image files (*.bmp)|*.bmp|PNG picture (*.png)|*.png|"
                                   "SVG drawing (*.svg)|*.svg|PDF document (*.pdf)|*.pdf",
                                   "bmp", "", ""};
    void SetDialogFolder(const std::string& path);

    // Main window and intro page.
    void FormCreate();
    void IntroTabSheetShow();
    void TypesButtonClick();
    void TestsButtonClick();
    void SequenceButtonClick();
    void MethodsButtonClick();
    void BackButtonClick();
    void MoreInfoButtonClick();

    // Input page.
    void InputTabSheetShow();
    void FillGrid();
    void StringGrid1SetEditText(int column, int row, const QString& text);
    bool HandlePasteMultiCell(int column, int row, const QString& text);
    void NrOfDataEditExit();
    void NrOfVarComboBoxChange();
    void ConfComboBoxChange();
    void PasteButtonClick();
    void HelpOpenButtonClick();
    void ClearButtonClick();
    void InputOpenActionExecute();
    // Cut, delete and the row commands of the grid, each one step to undo.
    void StringGrid1Command(GridCommand command);
    // Empty rows before grid row `first` (from 0); the rows after move down.
    void InsertGridRows(int first, int count);
    void DeleteGridRows(int first, int count);
    // Opens this input file as "Open input" does once a name is chosen; an input
    // file or spreadsheet columns dropped on the window are opened so too.
    void OpenInputFile(const std::string& fileName);

    // Save-Calculate.
    enum class Choice { Chosen, Declined, Refused };
    Choice ChooseInputFile();
    void InputSaveActionExecute();
    void RunCalculation();
    // What a calculation of the window asks besides the report: the evidence, and
    // a break only when confirmed when the input page's box is checked.
    EvidenceRequest WindowEvidenceRequest() const;
    // After a calculation: the JSON beside the report, the messages of the
    // evidence and the "Evidence" button.
    void FinishEvidence();
    // Leaves the evidence view without reading the report again.
    void ResetEvidenceButton();

    // Output page.
    void OutputTabSheetShow();
    void OutputTabSheetExit();
    void AnovaButtonClick();
    // The evidence about the breakpoint of the last calculation, as text, and back
    // to the report.
    void EvidenceButtonClick();
    void SymbolsButtonClick();
    void OutputOpenActionExecute();

    // Graphics page: hides the graph and its buttons, toggles back on.
    void ResetGraphicsTab();
    void GraphicsTabSheetShow();
    void GraphicsButtonClick();
    void GoButtonClick();
    void SelectButtonClick();
    void ConfButtonClick();
    void BlockButtonClick();
    void CalcObs_ButtonClick();
    void BPbuttonClick();
    void MakeGraphButtonClick();
    void OutputReadActionExecute();
    void GraphOpenActionExecute();
    void GraphSaveActionExecute();
    void SaveBlWhButtonClick();

    // The grid's value cells as texts, and back.
    GridTexts GridToTexts() const;
    void TextsToGrid(const GridTexts& texts, int rows);
    InputSnapshot TakeInputSnapshot() const;
    void RestoreInputSnapshot(const InputSnapshot& snapshot);
    // Runs the change and keeps the page before and after it as one undo step.
    void RecordInputChange(const QString& what, const std::function<void()>& change);

    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TDMBrekka& data_;
    RunSettings& settings_;
    Dialogs& dialogs_;
    PauseFn pause_;
    std::unique_ptr<Calculation> calculation_;
    int shownPage_ = -1;
    bool runSucceeded_ = false;

    void BuildMenu();
    void ConnectHandlers();
    void PageChanged(int index);
    void SetGridShape();
    // The serial column as wide as its widest number, the grid around it.
    void FitGridWidth();
    // The number of data raised or lowered in its box.
    void AddRowsAtEnd(int wanted);
    void RemoveRowsAtEnd(int wanted);
    // The columns for the number of variables the box shows.
    void ShowNrOfVar();
    // The texts as the grid's rows, the number of data following them.
    void ShowGridRows(const GridTexts& texts, int rows, int currentRow);
    bool recording_ = false;
    void AddProgress(const Progress& progress);
    void Pause(int milliseconds);
    void EditAction(QAction* which);
    std::string Folder(const std::string& fileName) const;
    // Takes a drag or drop of one input file for the window, over any of its
    // widgets; false for anything else.
    bool TakeInputFileDrag(QEvent* event);

    // What the graphs are drawn from: the values read back from the current
    // report, the function type of the graph on show, and the graph the
    // calculated-observed graph was switched to from.
    GraphData graphData_;
    GraphState graphState_;
    int shownType_ = 0;
    int savedType_ = 0;
    KindOfGraph savedKind_ = KindOfGraph::OneVariable;
    void ConnectGraphicsHandlers();
    std::string GraphReportName() const;
    bool ReadGraphReport();
    GraphFileFormat graphFileFormat_ = GraphFileFormat::Bmp;
    std::optional<GraphPlan> PlanShownGraph(const AxisTitles& titles = {});
    void ShowGraph(const GraphPlan& plan);
    void ShowChoices();
    void ShowTogglesByType(bool oneVariable);
    void SaveGraph(bool colour);
    void Message(const std::string& text) { dialogs_.ShowMessage(text); }
};

// The one local file of a drag that "Open input" reads (.inp, .csv or .txt, in any
// case); empty for other files, several files or no file.
std::string DraggedInputFile(const QMimeData* mime);

// The decimal separator of the user's locale (the toolkit's default locale, which
// follows the system's): the grid shows and reads numbers with it.
char LocaleDecimalSeparator();

// Waits while the window goes on repainting; user input is ignored meanwhile by
// the window's own filter.
void PauseWithRepaints(int milliseconds);

} // namespace brekka
