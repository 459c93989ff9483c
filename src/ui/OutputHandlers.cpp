// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the output page.
#include <filesystem>

#include "ui/BrekkaForm.h"

namespace brekka {

// On entering the output page, input and graph saving are disabled and every picture and button of
// the graphics page is hidden, with GraphShown cleared to match.
void TBrekkaForm::OutputTabSheetShow() {
    ShowStatus("The output file can be inspected");
    InputSaveAction->setEnabled(false);
    GraphSaveAction->setEnabled(false);
    GraphicsTab* graphics = GraphicsTabSheet;
    for (QWidget* each : {static_cast<QWidget*>(graphics->GraphImage),
                          static_cast<QWidget*>(graphics->PictureImage),
                          static_cast<QWidget*>(graphics->SaveGraphButton),
                          static_cast<QWidget*>(graphics->SaveBlWhButton),
                          static_cast<QWidget*>(graphics->SelectButton),
                          static_cast<QWidget*>(graphics->BPButton)}) {
        each->hide();
    }
    GraphShown = false;
    HelpForm->hide();
    // Until a report has been shown, the memo and the Anova, Symbols and graph buttons are hidden
    // as well.
    if (!ResultShown) {
        OutputTab* output = OutputTabSheet;
        for (QWidget* each :
             {static_cast<QWidget*>(output->OutputMemo), static_cast<QWidget*>(output->AnovaButton),
              static_cast<QWidget*>(output->SymbolsButton),
              static_cast<QWidget*>(output->GraphicsButton)}) {
            each->hide();
        }
    }
}

void TBrekkaForm::OutputTabSheetExit() {
    SymbolsForm->hide();
}

void TBrekkaForm::SymbolsButtonClick() {
    SymbolsForm->show();
    SymbolsForm->raise();
}

void TBrekkaForm::AnovaButtonClick() {
    OutputTab* output = OutputTabSheet;
    // The caption holds the state: "Anova table" means the report is shown and a click switches to
    // the .var table; any other caption switches back to the .out report.
    if (output->AnovaButton->text() == "Anova table") {
        ResetEvidenceButton();
        output->AnovaButton->setText("Close Anova");
        // The stored file name gets the other extension before the read, and the caption has
        // already changed, whether or not the read succeeds.
        data_.FileName = ChangeFileExt(data_.FileName, ".var");
        if (data_.ReadResultFile(data_.FileName, ".var")) {
            output->ShowLines(data_.OutputLines);
            // While the table is shown, the Symbols button, the symbols window and the graph
            // button are put away.
            output->SymbolsButton->hide();
            SymbolsForm->hide();
            output->GraphicsButton->hide();
        }
    } else {
        output->AnovaButton->setText("Anova table");
        // Going back to the report also resets the Symbols caption.
        output->SymbolsButton->setText("Symbols");
        data_.FileName = ChangeFileExt(data_.FileName, ".out");
        if (data_.ReadResultFile(data_.FileName, ".out")) {
            output->ShowLines(data_.OutputLines);
            output->SymbolsButton->show();
            output->GraphicsButton->show();
        }
    }
}

void TBrekkaForm::OutputOpenActionExecute() {
    const std::optional<std::string> name = dialogs_.OpenFile(OutputOpenDialog);
    OutputTab* output = OutputTabSheet;
    if (!name) {
        Message("No output file selected");
    } else if (std::error_code error; !std::filesystem::is_regular_file(*name, error)) {
        Message("File does not exist, please select another one,");
    } else {
        data_.FileName = *name;
        // A file the user chose is never deleted, however short.
        if (data_.ReadResultFile(data_.FileName, ".out")) {
            ShowStatus("The output file can be imported into spreadsheets");
            output->ShowLines(data_.OutputLines);
            ResultShown = true;
            output->OutputMemo->show();
        }
    }
    // Runs after every branch, so after a cancelled or refused choice the folder of the previous
    // file name is the one passed on.
    SetDialogFolder(Folder(data_.FileName));
    // These three buttons are shown even when no file was read.
    for (QWidget* each : {output->AnovaButton, output->SymbolsButton, output->GraphicsButton}) {
        each->show();
    }
    ResetGraphicsTab();
    // The graph kind and the captions go back to their starting values for the report just opened.
    GraphKind = KindOfGraph::OneVariable;
    output->SymbolsButton->setText("Symbols");
    output->AnovaButton->setText("Anova table");
    // The evidence belongs to the last calculation, not to a report opened here.
    ResetEvidenceButton();
    output->EvidenceButton->hide();
    PageControl1->setCurrentWidget(OutputTabSheet);
}

} // namespace brekka
