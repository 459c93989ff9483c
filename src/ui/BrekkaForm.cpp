// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BrekkaForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "text/FileName.h"

namespace brekka {

// The pause is PauseWithRepaints until SetPause replaces it; the calculation gets the same data
// module and settings the window keeps references to.
TBrekkaForm::TBrekkaForm(TDMBrekka& dataModule, RunSettings& settings, Dialogs& dialogs)
    : data_(dataModule), settings_(settings), dialogs_(dialogs), pause_(PauseWithRepaints),
      calculation_(std::make_unique<Calculation>(dataModule, settings)) {
    setWindowTitle("Brekka segmented regression analysis");
    // The application creates these with the main window; none is shown yet.
    FinishForm = new TFinishForm(this);
    // With the Qt::Window flag the finish form is a window of its own although it has this window
    // as parent, instead of being drawn inside it.
    FinishForm->setWindowFlag(Qt::Window);
    SymbolsForm = new TSymbolsForm(this);
    HelpForm = new THelpForm(this);
    MoreInfoForm = new TMoreInfoForm(this);

    PageControl1 = new QTabWidget(this);
    IntroTabSheet = new IntroTab(PageControl1);
    Figures_TabSheet = new FiguresTab(PageControl1);
    InputTabSheet = new InputTab(PageControl1);
    OutputTabSheet = new OutputTab(PageControl1);
    GraphicsTabSheet = new GraphicsTab(PageControl1);
    // The order of the tabs gives the page numbers PageChanged switches on: 0 intro, 1 figures, 2
    // input, 3 output, 4 graphics.
    PageControl1->addTab(IntroTabSheet, "  Intro  ");
    PageControl1->addTab(Figures_TabSheet, "Figures");
    PageControl1->addTab(InputTabSheet, "  Input  ");
    PageControl1->addTab(OutputTabSheet, "  Output  ");
    PageControl1->addTab(GraphicsTabSheet, " Graphics ");
    setCentralWidget(PageControl1);
    // BuildMenu must come first: ConnectHandlers connects its actions, and FormCreate, called
    // last, runs the intro page's handler, which disables two of them.
    BuildMenu();
    ConnectHandlers();
    // An input file dropped anywhere on the window is opened. A drop goes to the
    // innermost widget that takes drops, such as a text field or a memo, which
    // would take the file's name as text or refuse it; the filter hands such a
    // file to the window first.
    setAcceptDrops(true);
    // Only the widgets that exist at this point get the filter; eventFilter both takes dropped
    // input files from them and blocks their input during a run.
    for (QWidget* each : findChildren<QWidget*>()) {
        each->installEventFilter(this);
    }

    // Client area of 873 x 567 below the menu.
    resize(873, 567 + MainMenu1->sizeHint().height());
    FormCreate();
}

TBrekkaForm::~TBrekkaForm() {
    qApp->removeEventFilter(this);
}

void TBrekkaForm::BuildMenu() {
    MainMenu1 = menuBar();
    QMenu* file = MainMenu1->addMenu("&File");
    // Each action is also added to the window with a window-wide shortcut context, so its key
    // works wherever the focus is in this window, with the menu closed.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& key) {
        QAction* action = menu->addAction(text);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    InputOpenAction = add(file, "Open input", QKeySequence("Ctrl+I"));
    OutputOpenAction = add(file, "Open output", QKeySequence("Ctrl+O"));
    GraphOpenAction = add(file, "OpenGraph", QKeySequence("Ctrl+G"));
    InputSaveAction = add(file, "Save input", QKeySequence("Ctrl+S"));
    GraphSaveAction = add(file, "s&Ave graph", QKeySequence("Ctrl+A"));
    // Ctrl+X is cut, as everywhere; the program ends with the platform's quit key.
    FileExit1 = add(file, "program e&Xit", QKeySequence("Ctrl+Q"));
    QMenu* edit = MainMenu1->addMenu("&Edit");
    UndoStack = new QUndoStack(this);
    // A step of many cells keeps the grid twice: with 100 000 rows some 16 MB.
    UndoStack->setUndoLimit(50);
    EditUndo1 = add(edit, "&Undo", QKeySequence("Ctrl+Z"));
    EditRedo1 = add(edit, "&Redo", QKeySequence("Ctrl+Shift+Z"));
    // setShortcuts replaces the single key set by add, so redo answers both Ctrl+Shift+Z and
    // Ctrl+Y.
    EditRedo1->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    // Both start disabled to match the empty stack; the connections below change them only when
    // the stack's state changes.
    EditUndo1->setEnabled(false);
    EditRedo1->setEnabled(false);
    connect(UndoStack, &QUndoStack::canUndoChanged, EditUndo1, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::canRedoChanged, EditRedo1, &QAction::setEnabled);
    edit->addSeparator();
    EditCopy1 = add(edit, "&Copy", QKeySequence("Ctrl+C"));
    EditCut1 = add(edit, "Cu&t", QKeySequence("Ctrl+X"));
    EditPaste1 = add(edit, "&Paste", QKeySequence("Ctrl+V"));
    // Delete has no menu entry: added only to the window, its key still reaches EditAction.
    EditDelete1 = new QAction("Delete", this);
    EditDelete1->setShortcut(QKeySequence::Delete);
    addAction(EditDelete1);
    GraphSaveAction->setEnabled(false);
}

void TBrekkaForm::ConnectHandlers() {
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBrekkaForm::PageChanged);
    IntroTab* intro = IntroTabSheet;
    connect(intro->TypesButton, &QPushButton::clicked, this, &TBrekkaForm::TypesButtonClick);
    connect(intro->TestsButton, &QPushButton::clicked, this, &TBrekkaForm::TestsButtonClick);
    connect(intro->SequenceButton, &QPushButton::clicked, this, &TBrekkaForm::SequenceButtonClick);
    connect(intro->MethodsButton, &QPushButton::clicked, this, &TBrekkaForm::MethodsButtonClick);
    connect(intro->BackButton, &QPushButton::clicked, this, &TBrekkaForm::BackButtonClick);
    connect(intro->MoreInfoButton, &QPushButton::clicked, this, &TBrekkaForm::MoreInfoButtonClick);

    InputTab* input = InputTabSheet;
    connect(input->StringGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The item counts rows from 0 and the handler from 1, hence the + 1.
        StringGrid1SetEditText(item->column(), item->row() + 1, item->text());
    });
    connect(input->StringGrid1, &DataGridWidget::MultiCellPaste, this,
            &TBrekkaForm::StringGrid1SetEditText);
    connect(input->NrOfDataEdit, &QLineEdit::editingFinished, this, &TBrekkaForm::NrOfDataEditExit);
    connect(input->NrOfVarComboBox, &QComboBox::activated, this,
            &TBrekkaForm::NrOfVarComboBoxChange);
    connect(input->ConfComboBox, &QComboBox::activated, this, &TBrekkaForm::ConfComboBoxChange);
    connect(input->PasteButton, &QPushButton::clicked, this, &TBrekkaForm::PasteButtonClick);
    connect(input->HelpOpenButton, &QPushButton::clicked, this, &TBrekkaForm::HelpOpenButtonClick);
    connect(input->ClearButton, &QPushButton::clicked, this, &TBrekkaForm::ClearButtonClick);
    // The page's Save and Open buttons trigger the menu actions, so each file command runs through
    // one handler whichever way it is asked for.
    connect(input->SaveButton, &QPushButton::clicked, InputSaveAction, &QAction::trigger);
    connect(input->OpenButton, &QPushButton::clicked, InputOpenAction, &QAction::trigger);
    connect(InputOpenAction, &QAction::triggered, this, &TBrekkaForm::InputOpenActionExecute);
    connect(InputSaveAction, &QAction::triggered, this, &TBrekkaForm::InputSaveActionExecute);

    OutputTab* output = OutputTabSheet;
    connect(output->AnovaButton, &QPushButton::clicked, this, &TBrekkaForm::AnovaButtonClick);
    connect(output->EvidenceButton, &QPushButton::clicked, this, &TBrekkaForm::EvidenceButtonClick);
    connect(output->SymbolsButton, &QPushButton::clicked, this, &TBrekkaForm::SymbolsButtonClick);
    connect(output->ResultButton, &QPushButton::clicked, OutputOpenAction, &QAction::trigger);
    connect(OutputOpenAction, &QAction::triggered, this, &TBrekkaForm::OutputOpenActionExecute);

    ConnectGraphicsHandlers();

    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    connect(input->StringGrid1, &DataGridWidget::CommandRequested, this,
            &TBrekkaForm::StringGrid1Command);
    connect(input->StringGrid1, &DataGridWidget::CellTextEdited, this,
            [this](int row, int column, const QString& before, const QString& after) {
                // A typed cell edit becomes one undo step holding the texts before and after; none
                // is pushed while recording_ is set.
                if (!recording_) {
                    UndoStack->push(new CellTextCommand(InputTabSheet->StringGrid1, row, column,
                                                        before, after));
                }
            });
    // All edit actions meet in EditAction, which picks what to do by the widget that has the
    // focus.
    for (QAction* action : {EditCopy1, EditCut1, EditPaste1, EditDelete1, EditUndo1, EditRedo1}) {
        connect(action, &QAction::triggered, this, [this, action] { EditAction(action); });
    }
}

void TBrekkaForm::PlaceForScreen(int screenWidth, int screenHeight) {
    int left = 100;
    int width = this->width();
    // For a screen wider than 860 the window gets width 860 at left 100; on one narrower than the
    // window it starts at 5 with width screenWidth - 5, so 800 gives 795; otherwise it keeps its
    // width.
    if (screenWidth > 860) {
        width = 860;
    } else if (screenWidth < width) {
        left = 5;
        width = screenWidth - 5;
    }
    // On a low screen the window moves up, and shrinks if it must, so that the
    // status line and the buttons at the foot of the pages stay on the screen.
    int top = 40;
    int height = this->height();
    if (screenHeight > 0 && top + height > screenHeight) {
        height = std::min(height, screenHeight);
        // Example: height 590 on a 600 screen: 40 + 590 > 600, so top becomes 10; on a 500 screen
        // the height becomes 500 and top 0.
        top = std::max(0, screenHeight - height);
    }
    resize(width, height);
    move(left, top);
}

void TBrekkaForm::SetDialogFolder(const std::string& path) {
    for (FileDialogSpec* dialog : {&InputOpenDialog, &InputSaveDialog, &OutputOpenDialog,
                                   &OutputReadDialog, &GraphOpenDialog, &GraphSaveDialog}) {
        dialog->Folder = path;
    }
}

std::string TBrekkaForm::Folder(const std::string& fileName) const {
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as no folder,
    // and the parent folder is returned, empty for a bare name such as "a.inp".
    if (std::filesystem::is_directory(fileName, error)) {
        return fileName;
    }
    return std::filesystem::path(fileName).parent_path().string();
}

void TBrekkaForm::FormCreate() {
    // setCurrentIndex emits currentChanged only when the index changes, so when page 0 is already
    // current PageChanged is called directly; either way the intro page is set up once.
    if (PageControl1->currentIndex() != 0) {
        PageControl1->setCurrentIndex(0);
    } else {
        PageChanged(0);
    }
    // All file dialogs start in the process's working folder, and the save dialog proposes no
    // name.
    SetDialogFolder(QDir::currentPath().toStdString());
    InputSaveDialog.FileName.clear();
    DataLoaded = false;
    ResultShown = false;
    GraphShown = false;
    BeltOn = true;
    BlockOn = true;
    ColourMode = true;
    InputTabSheet->FileNameLabel->hide();
    InputTabSheet->FileNameEdit->hide();
}

void TBrekkaForm::PageChanged(int index) {
    // shownPage_ starts at -1, so the first call leaves no page; leaving the output page runs its
    // exit handler before the new page is recorded and shown.
    if (shownPage_ == 3 && index != 3) {
        OutputTabSheetExit();
    }
    shownPage_ = index;
    switch (index) {
    case 0:
        IntroTabSheetShow();
        break;
    case 1:
        ShowStatus("The figures show the function types, the confidence belt and the methods "
                   "of types 3 and 4.");
        break;
    case 2:
        InputTabSheetShow();
        break;
    case 3:
        OutputTabSheetShow();
        break;
    case 4:
        GraphicsTabSheetShow();
        break;
    default:
        break;
    }
}

void TBrekkaForm::IntroTabSheetShow() {
    IntroTabSheet->ShowOnly(IntroTabSheet->IntroMemo);
    IntroTabSheet->MoreInfoButton->hide();
    ShowStatus("Click on the Input tab to proceed.");
    // Both save commands are off while the intro page shows.
    InputSaveAction->setEnabled(false);
    GraphSaveAction->setEnabled(false);
}

void TBrekkaForm::TypesButtonClick() {
    IntroTabSheet->ShowOnly(IntroTabSheet->TypesMemo);
    IntroTabSheet->MoreInfoButton->hide();
    MoreInfoForm->hide();
}

// Only the tests text has a More info button; every other intro button hides it and the more-info
// window too.
void TBrekkaForm::TestsButtonClick() {
    IntroTabSheet->ShowOnly(IntroTabSheet->TestsMemo);
    IntroTabSheet->MoreInfoButton->show();
}

void TBrekkaForm::SequenceButtonClick() {
    IntroTabSheet->ShowOnly(IntroTabSheet->SequenceMemo);
    IntroTabSheet->MoreInfoButton->hide();
    MoreInfoForm->hide();
}

void TBrekkaForm::MethodsButtonClick() {
    IntroTabSheet->ShowOnly(IntroTabSheet->MethodsMemo);
    IntroTabSheet->MoreInfoButton->hide();
    MoreInfoForm->hide();
}

void TBrekkaForm::BackButtonClick() {
    IntroTabSheet->ShowOnly(IntroTabSheet->IntroMemo);
    IntroTabSheet->MoreInfoButton->hide();
    MoreInfoForm->hide();
}

void TBrekkaForm::MoreInfoButtonClick() {
    // raise() brings the window to the front when it was already shown behind others.
    MoreInfoForm->show();
    MoreInfoForm->raise();
}

void TBrekkaForm::ResetGraphicsTab() {
    GraphicsTabSheet->Reset();
    HelpForm->hide();
    GraphSaveAction->setEnabled(false);
    // The belt and block toggles return to on, as FormCreate sets them.
    BeltOn = true;
    BlockOn = true;
}

void TBrekkaForm::GraphicsTabSheetShow() {
    InputSaveAction->setEnabled(false);
    ShowStatus("Graphics presentations of output data can be seen and saved");
    // A graph already on show is left as it is; only without one are its buttons hidden and saving
    // turned off.
    if (GraphShown) {
        return;
    }
    GraphSaveAction->setEnabled(false);
    GraphicsTab* graphics = GraphicsTabSheet;
    for (QWidget* each : {graphics->SaveGraphButton, graphics->SaveBlWhButton,
                          graphics->SelectButton, graphics->BPButton}) {
        each->hide();
    }
    HelpForm->hide();
}

void TBrekkaForm::EditAction(QAction* which) {
    QWidget* focused = QApplication::focusWidget();
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    if (which == EditUndo1 || which == EditRedo1) {
        // A text box keeps its own history; everything else is the grid's.
        auto* line = qobject_cast<QLineEdit*>(focused);
        // Undo in a plain text box undoes its own typing; in the grid's cell editor, or anywhere
        // else, the grid's stack steps instead.
        if (line && !qobject_cast<CellEditor*>(focused)) {
            which == EditUndo1 ? line->undo() : line->redo();
        } else {
            grid->CancelEdit();
            which == EditUndo1 ? UndoStack->undo() : UndoStack->redo();
        }
        return;
    }
    if (focused == grid) {
        if (which == EditPaste1) {
            grid->PasteClipboard();
        } else if (which == EditCopy1) {
            grid->CopySelection();
        } else if (which == EditDelete1 || which == EditCut1) {
            // Cut and Delete on the grid go through StringGrid1Command so each is one undo step;
            // copy and paste go straight to the grid.
            StringGrid1Command(which == EditCut1 ? GridCommand::Cut : GridCommand::Delete);
        }
        return;
    }
    // In the cell editor only paste and copy have their own handling; cut and delete fall through
    // to the text box branch below when the editor is a QLineEdit.
    if (auto* cell = qobject_cast<CellEditor*>(focused)) {
        if (which == EditPaste1) {
            cell->PasteClipboard();
            return;
        }
        if (which == EditCopy1) {
            cell->CopyClipboard();
            return;
        }
    }
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
        if (which == EditCopy1) {
            line->copy();
        } else if (which == EditCut1) {
            line->cut();
        } else if (which == EditPaste1) {
            line->paste();
        } else if (line->hasSelectedText()) {
            line->del();
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(focused)) {
        if (which == EditCopy1) {
            memo->copy();
        } else if (!memo->isReadOnly()) {
            which == EditCut1 ? memo->cut() : which == EditPaste1 ? memo->paste() : void();
        }
    }
}

void TBrekkaForm::FormClose() {
    FinishForm->show();
    FinishForm->raise();
}

void TBrekkaForm::closeEvent(QCloseEvent* event) {
    // Only the finish window ends the program.
    event->ignore();
    if (!Running) {
        FormClose();
    }
}

bool TBrekkaForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // While a calculation runs, nothing dropped is taken, by the window or by
        // any of its fields.
        if (Running) {
            event->ignore();
            return true;
        }
        // On the window itself the event is left to dragEnterEvent and its siblings, so it is not
        // handled twice; on a child, a taken input file is consumed before the child can read it
        // as text, and any other drag goes on to the child.
        return watched != this && TakeInputFileDrag(event);
    }
    // Outside a run every other event passes.
    if (!Running) {
        return false;
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        // A message box of the run must still be answerable.
        // The toolkit hands the input to the box's own window first, then to
        // the box's widgets.
        QWidget* modal = QApplication::activeModalWidget();
        auto* widget = qobject_cast<QWidget*>(watched);
        if (modal && widget && (widget == modal || modal->isAncestorOf(widget))) {
            return false;
        }
        auto* window = qobject_cast<QWindow*>(watched);
        if (modal && window && window == modal->windowHandle()) {
            return false;
        }
        // Any other input during a run is swallowed.
        return true;
    }
    default:
        return false;
    }
}

void TBrekkaForm::dragEnterEvent(QDragEnterEvent* event) {
    // What TakeInputFileDrag refuses is ignored, so the window shows no drop target and no drop
    // happens.
    if (!TakeInputFileDrag(event)) {
        event->ignore();
    }
}

void TBrekkaForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeInputFileDrag(event)) {
        event->ignore();
    }
}

void TBrekkaForm::dropEvent(QDropEvent* event) {
    if (!TakeInputFileDrag(event)) {
        event->ignore();
    }
}

bool TBrekkaForm::TakeInputFileDrag(QEvent* event) {
    auto* drag = dynamic_cast<QDropEvent*>(event); // enter and move events are drop events
    // Running is checked here as well as in the filter, since the window's own drag handlers come
    // here directly.
    if (!drag || Running) {
        return false;
    }
    const std::string file = DraggedInputFile(drag->mimeData());
    if (file.empty()) {
        return false;
    }
    // A move would let the source remove the file once it is dropped.
    const Qt::DropActions possible = drag->possibleActions();
    // Copy is preferred, link is taken only when copy is not offered, and a source offering only a
    // move is refused.
    if (possible & Qt::CopyAction) {
        drag->setDropAction(Qt::CopyAction);
    } else if (possible & Qt::LinkAction) {
        drag->setDropAction(Qt::LinkAction);
    } else {
        return false;
    }
    // Accepted alike at enter, at each move and at the drop, so the drag keeps showing a drop
    // target over any widget.
    drag->accept();
    if (event->type() == QEvent::Drop) {
        // Opened once the drop is over: the source waits for its end, and opening
        // may show a message box.
        QTimer::singleShot(0, this, [this, file] {
            // Running is checked again because a calculation may have started before the timer
            // fired.
            if (!Running) {
                OpenInputFile(file);
            }
        });
    }
    return true;
}

std::string DraggedInputFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = mime->urls();
    // Exactly one URL naming a local file is taken; several files, remote links or plain text give
    // an empty string.
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    // encodeName gives the path in the file system's 8-bit encoding, the form the std::string file
    // functions take.
    const std::string path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
    if (!HasExtension(path, ".inp") && !IsColumnFileName(path)) {
        return {};
    }
    return path;
}

char LocaleDecimalSeparator() {
    // Any separator other than a comma is read as a point.
    return QLocale().decimalPoint() == "," ? ',' : '.';
}

void PauseWithRepaints(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // Events are handled up to 20 ms at a time with 10 ms sleeps between, so the wait can run over
    // by about one round; zero or a negative time returns at once.
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace brekka
