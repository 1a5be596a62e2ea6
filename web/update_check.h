#pragma once
#include <string>

class CWnd;
class CExplorer1;

// The start-up version check against the maker's web server (its address
// with no trailing slash), run once while the main dialog initialises: the
// download of the version file, a newer version offered through the web
// browser and a message box owned by the dialog, and last the panel's one
// navigation, to the announcement page or to the local page.
void RunUpdateCheck(const CWnd& dialog, CExplorer1& browser, const std::string& server);
