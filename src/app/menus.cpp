// The reader's menu bar and status line.
#include "app/readerapp.h"
#include "framework/base/keys.h"
#include "framework/menubar.h"
#include "framework/menuitem.h"
#include "framework/statusline.h"
#include "reader/commands.h"

// Builds the two fixed strips of the screen, each of which turns keys or clicks into command
// numbers that are handled elsewhere. Each strip cuts the rectangle it is given, passed by value,
// down to one row and chains its items with the framework's + operators. The order of a chain is
// the order on screen, and several commands are bound in both strips.
TMenuBar* TReaderApp::InitMenuBar(TRect r) {
    r.B.Y = r.A.Y + 1;
    // Built first because the Video Mode item takes a finished menu in place of a command.
    auto* videoMode = new TMenu(*new TMenuItem("~B~&W", cmVideoBW, kbNoKey) +
                                *new TMenuItem("~C~olor", cmVideoColor, kbNoKey) +
                                *new TMenuItem("B&W 50 ln", cmVideoBW50, kbNoKey) +
                                *new TMenuItem("Color 50 ln", cmVideoColor50, kbNoKey));
    // The + operators run from left to right, and an item joins the last submenu before it, so
    // moving a TSubMenu line moves the items after it to another menu. Texts such as "Alt-X" are
    // only shown; the key itself is the kb constant, so change both together.
    return new TMenuBar(
        r, *new TSubMenu("~\xF0~", kbNoKey) + *new TMenuItem("~A~bout", cmAbout, kbNoKey) +
               *new TSubMenu("~R~ead QW", kbAltR) +
               *new TMenuItem("~B~rowse Index", cmBrowseIndex, kbNoKey) +
               *new TMenuItem("~S~earch", cmSearch, kbNoKey) + NewLine() +
               *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X") +
               *new TSubMenu("~S~tatistics", kbAltS) +
               *new TMenuItem("~M~isc", cmMiscStats, kbNoKey) +
               *new TMenuItem("~D~epartments", cmDeptStats, kbNoKey) +
               *new TMenuItem("~I~ssues", cmIssueStats, kbNoKey) +
               *new TMenuItem("~A~uthors", cmAuthorStats, kbNoKey) +
               *new TSubMenu("~W~indow", kbAltW) +
               *new TMenuItem("~N~ext", cmNext, kbF6, hcNoContext, "F6") +
               *new TMenuItem("~T~ile", cmTile, kbNoKey) +
               *new TMenuItem("C~a~scade", cmCascade, kbNoKey) +
               *new TMenuItem("~Z~oom", cmZoom, kbF5, hcNoContext, "F5") +
               *new TMenuItem("~C~lose", cmClose, kbNoKey) +
               *new TMenuItem("~L~ist", cmWindowList, kbAlt0, hcNoContext, "Alt-0") +
               *new TSubMenu("~O~ptions", kbAltO) +
               *new TMenuItem("~V~ideo Mode", videoMode, kbNoKey) +
               *new TMenuItem("~M~ouse", cmMouseOptions, kbNoKey) + NewLine() +
               *new TMenuItem("~S~ave options", cmSaveOptions, kbNoKey) +
               *new TMenuItem("~R~etrieve options", cmRetrieveOptions, kbNoKey));
}

TStatusLine* TReaderApp::InitStatusLine(TRect r) {
    // Keeps the bottom row: a rectangle with rows 0 to 25 becomes 24 to 25.
    r.A.Y = r.B.Y - 1;
    // One definition spans help contexts 0 to 0xFFFF, so the same keys work in each of them. Items
    // with a null text take no room on the line but still bind their key; Alt-F10 has no menu
    // item, and Esc closes just as Alt-F3 does.
    return new TStatusLine(
        r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem(nullptr, kbF10, cmMenu) +
               *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
               *new TStatusItem(nullptr, kbAlt0, cmWindowList) +
               *new TStatusItem(nullptr, kbF5, cmZoom) + *new TStatusItem(nullptr, kbF6, cmNext) +
               *new TStatusItem(nullptr, kbAltF3, cmClose) +
               *new TStatusItem(nullptr, kbCtrlF5, cmResize) +
               *new TStatusItem(nullptr, kbEsc, cmClose) +
               *new TStatusItem(nullptr, kbAltF10, cmHeapInfo));
}
