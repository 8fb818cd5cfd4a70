#pragma once

class TfrmMainQML;

// The weekly web update check of the window's first showing. Nothing unless web update is on
// (DisableWebUpdate false), the build names an update server, WeeklyCheck is set and the
// clock is past LastWeeklyCheck plus 7 days; then LastWeeklyCheck becomes now and the
// settings are saved before the window's ShowWebUpdate runs. True when the check was due.
bool WeeklyWebUpdateCheck(TfrmMainQML& Window);
