// The reader's menu bar and status line.
#include "framework/base/keys.h"
#include "framework/views/menubar.h"
#include "framework/views/menuitem.h"
#include "framework/views/statusline.h"
#include "reader/app/commands.h"
#include "reader/app/readerapp.h"

namespace reader {
using namespace fw;

namespace {

// The menu bar. A row: text, key text, key code, command; a submenu row: text, key code, its
// rows; {} a separator line.
const std::vector<TMenuEntry> MenuRows = {
    {"~\xF0~", kbNoKey, {{"~A~bout", "", kbNoKey, cmAbout}}},
    {"~R~ead QW",
     kbAltR,
     {{"~B~rowse Index", "", kbNoKey, cmBrowseIndex},
      {"~S~earch", "", kbNoKey, cmSearch},
      {},
      {"E~x~it", "Alt-X", kbAltX, cmQuit}}},
    {"~S~tatistics",
     kbAltS,
     {{"~M~isc", "", kbNoKey, cmMiscStats},
      {"~D~epartments", "", kbNoKey, cmDeptStats},
      {"~I~ssues", "", kbNoKey, cmIssueStats},
      {"~A~uthors", "", kbNoKey, cmAuthorStats}}},
    {"~W~indow",
     kbAltW,
     {{"~N~ext", "F6", kbF6, cmNext},
      {"~T~ile", "", kbNoKey, cmTile},
      {"C~a~scade", "", kbNoKey, cmCascade},
      {"~Z~oom", "F5", kbF5, cmZoom},
      {"~C~lose", "", kbNoKey, cmClose},
      {"~L~ist", "Alt-0", kbAlt0, cmWindowList},
      {},
      {"~F~ind...", "/", kbNoKey, cmFind},
      {"Find ne~x~t", "F3", kbF3, cmFindNext},
      {"~G~o to line...", "Ctrl-G", kbCtrlG, cmGoToLine}}},
    {"~O~ptions",
     kbAltO,
     {{"~V~ideo Mode",
       kbNoKey,
       {{"~B~&W", "", kbNoKey, cmVideoBW},
        {"~C~olor", "", kbNoKey, cmVideoColor},
        {"B&W 50 ln", "", kbNoKey, cmVideoBW50},
        {"Color 50 ln", "", kbNoKey, cmVideoColor50}}},
      {"~M~ouse", "", kbNoKey, cmMouseOptions},
      {},
      {"~S~ave options", "", kbNoKey, cmSaveOptions},
      {"~R~etrieve options", "", kbNoKey, cmRetrieveOptions}}},
};

// Over an archive: Read QW has the Magazines list and the search of every magazine, and
// Statistics the reports over every magazine.
std::vector<TMenuEntry> ArchiveMenuRows() {
    std::vector<TMenuEntry> rows = MenuRows;
    std::vector<TMenuEntry>& read = rows[1].SubMenu;
    read.insert(read.begin() + 2, {{"Search all ~m~agazines...", "", kbNoKey, cmSearchAll},
                                   {"Ma~g~azines...", "Alt-M", kbAltM, cmMagazines}});
    rows[2].SubMenu.insert(rows[2].SubMenu.end(),
                           {{},
                            {"All ma~g~azines",
                             kbNoKey,
                             {{"~M~isc", "", kbNoKey, cmArchiveMiscStats},
                              {"~D~epartments", "", kbNoKey, cmArchiveDeptStats},
                              {"~I~ssues", "", kbNoKey, cmArchiveIssueStats},
                              {"~A~uthors", "", kbNoKey, cmArchiveAuthorStats}}}});
    return rows;
}

// The status line: keys that act everywhere; only Alt-X is drawn.
const std::vector<TStatusItem> StatusKeys = {
    {"", kbF10, cmMenu},        {"~Alt-X~ Exit", kbAltX, cmQuit},
    {"", kbAlt0, cmWindowList}, {"", kbF5, cmZoom},
    {"", kbF6, cmNext},         {"", kbAltF3, cmClose},
    {"", kbCtrlF5, cmResize},   {"", kbEsc, cmClose},
    {"", kbAltF10, cmHeapInfo},
};

// While an article window with a phrase is in front, F3 is shown as well.
std::vector<TStatusItem> PhraseStatusKeys() {
    std::vector<TStatusItem> keys = StatusKeys;
    keys.insert(keys.begin() + 2, {"~F3~ Next", kbF3, cmFindNext});
    return keys;
}

} // namespace

TMenuBar* TReaderApp::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, MenuRows);
}

TMenuBar* TReaderApp::InitArchiveMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    return new TMenuBar(r, ArchiveMenuRows());
}

TStatusLine* TReaderApp::InitStatusLine(TRect r) {
    r.A.Y = r.B.Y - 1;
    return new TStatusLine(
        r, {{hcArticlePhrase, hcArticlePhrase, PhraseStatusKeys()}, {0, 0xFFFF, StatusKeys}});
}

} // namespace reader
