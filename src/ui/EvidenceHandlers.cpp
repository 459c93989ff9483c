// SPDX-License-Identifier: GPL-3.0-or-later
// The evidence about the breakpoint in the window: what a calculation asks for,
// the JSON and the messages after it, and the output page's "Evidence" view.
#include "engine/JsonReport.h"
#include "ui/BrekkaForm.h"

namespace brekka {

EvidenceRequest TBrekkaForm::WindowEvidenceRequest() const {
    EvidenceRequest request;
    request.compute = true; // the JSON is written after every calculation
    request.confirmedBreaks = InputTabSheet->ConfirmedBreaksCheckBox->isChecked();
    request.threads = settings_.SearchThreads;
    return request;
}

void TBrekkaForm::FinishEvidence() {
    if (std::string message; !WriteReportJson(*calculation_, message)) {
        Message(message);
    }
    for (const std::string& message : calculation_->RerunMessages()) {
        Message(message);
    }
    for (const std::string& message :
         DisagreementMessages(calculation_->Evidence(), calculation_->Level())) {
        Message(message);
    }
    ResetEvidenceButton();
    OutputTabSheet->EvidenceButton->setVisible(!calculation_->Evidence().empty());
}

void TBrekkaForm::ResetEvidenceButton() {
    OutputTabSheet->EvidenceButton->setText("Evidence");
}

void TBrekkaForm::EvidenceButtonClick() {
    OutputTab* output = OutputTabSheet;
    if (output->EvidenceButton->text() == "Evidence") {
        if (output->AnovaButton->text() != "Anova table") {
            output->AnovaButton->setText("Anova table");
            data_.FileName = ChangeFileExt(data_.FileName, ".out");
        }
        output->EvidenceButton->setText("Close evidence");
        output->ShowLines(EvidenceTextLines(calculation_->Evidence(), calculation_->Level()));
        output->SymbolsButton->hide();
        SymbolsForm->hide();
        output->GraphicsButton->hide();
        return;
    }
    ResetEvidenceButton();
    if (data_.ReadResultFile(data_.FileName, ".out")) {
        output->ShowLines(data_.OutputLines);
        output->SymbolsButton->show();
        output->GraphicsButton->show();
    }
}

} // namespace brekka
