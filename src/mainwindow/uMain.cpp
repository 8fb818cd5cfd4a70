#include "uMain.h"

#include "core/uTranslate.h"

TfrmMainQML* frmMainQML = nullptr;

TfrmMainQML::TfrmMainQML(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName("frmMainQML");
    setWindowTitle(TranslateText("PROGRAM_NAME"));
    resize(1024, 700);
    frmMainQML = this;
}

TfrmMainQML::~TfrmMainQML()
{
    if (frmMainQML == this)
        frmMainQML = nullptr;
}
