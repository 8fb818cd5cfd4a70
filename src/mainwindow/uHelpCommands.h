#pragma once

struct TSettings;

// The windows of the Help menu that the start-up shows as well.

// The tutorial, modal; its check box edits Settings.ShowTutorial.
void ShowTutorialForm(TSettings& Settings);
// The tip of the day, modal; its check box edits Settings.ShowTips.
void ShowTipsForm(TSettings& Settings);
