#pragma once

#include "core/uSettings.h"

#include <QMainWindow>

class TfrmMainQML : public QMainWindow, public TSettings {
    Q_OBJECT

public:
    explicit TfrmMainQML(QWidget* parent = nullptr);
    ~TfrmMainQML() override;
};

extern TfrmMainQML* frmMainQML;
