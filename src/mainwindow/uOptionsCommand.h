#pragma once

class TfrmMainQML;

// Tools > "Options...", also offered by the order wizard when the firm's own details are
// empty and by the e-mail account items when an account is not configured: the update check
// (another user's change found: the list is reloaded and nothing else happens), the lock
// "Options" with its audit row, the numbering read again, and the options dialog on the tab
// OptionsStartPage names, which opens whether the lock was granted or not. Once it has
// closed (its settings saved to the settings file when it saved) the window follows the
// settings: number formats, PDF captions, the selected order's panes, the account items,
// paper and document captions; then the lock is released when this command was granted it
// (an outer command's lock stays held), the tree is rebuilt, and the update check and the
// web-update items follow the settings.
void tbiOptionsClick(TfrmMainQML& Window);
