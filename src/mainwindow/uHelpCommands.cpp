/*
 * Shows each help window the same way: CreateAndShowModal sets the form pointer and returns when
 * the window closes, and the form is deleted here, which does nothing if the pointer is still
 * null.
 */
#include "uHelpCommands.h"

#include "core/uTarnwellShow.h"
#include "maintenance/uAboutBox.h"
#include "maintenance/uTips.h"
#include "maintenance/uTutorial.h"

void ShowTutorialForm(TSettings& Settings)
{
    TfrmTutorial* form = nullptr;
    CreateAndShowModal(form, Settings);
    delete form;
}

void ShowTipsForm(TSettings& Settings)
{
    TfrmTips* form = nullptr;
    CreateAndShowModal(form, Settings);
    delete form;
}

void ShowAboutBox(const TSettings& Settings)
{
    TAboutBox* form = nullptr;
    CreateAndShowModal(form, Settings);
    delete form;
}
