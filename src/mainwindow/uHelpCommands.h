#pragma once

struct TSettings;

// The windows of the Help menu; the start-up shows the tutorial and the tips as well.

// The tutorial, modal; its check box is stored in Settings.ShowTutorial when it closes.
void ShowTutorialForm(TSettings& Settings);
// The tip of the day, modal; its check box is stored in Settings.ShowTips when it closes.
void ShowTipsForm(TSettings& Settings);
// "About...": the about box, modal.
void ShowAboutBox(const TSettings& Settings);
