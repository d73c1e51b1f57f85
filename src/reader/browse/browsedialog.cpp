/*
 * Keeps two lists and an information pane in step through broadcasts sent to their owner. Focusing
 * a department sends out its topic chain; the topic list takes it over and focuses its first
 * topic, which sends that topic's key to the pane. The pane records the pair in the shared
 * TSelection and redraws, and whoever ran the dialog can read the selection after it has closed.
 * The department list owns the tree that the topic pointers lead into.
 */
#include "reader/browse/browsedialog.h"

#include <algorithm>

#include "core/catalogue/catalogue.h"
#include "framework/views/button.h"
#include "framework/views/commands.h"
#include "framework/views/drawbuffer.h"
#include "framework/views/group.h"
#include "framework/views/label.h"
#include "framework/views/scrollbar.h"
#include "reader/browse/browsecommands.h"

namespace reader {
using namespace core;
using namespace fw;

namespace {

constexpr size_t MaxPaneLine = 80;

// A broadcast carrying a number rather than a pointer.
void BroadcastValue(TView* receiver, uint16_t command, uint16_t value) {
    // The lists pass their Owner, and without one there is nobody to tell.
    if (receiver == nullptr) return;
    TEvent event;
    event.What = evBroadcast;
    event.Message.Command = command;
    event.Message.InfoLong = value;
    receiver->HandleEvent(event);
}

} // namespace

// ---- department list

TDepartmentList::TDepartmentList(const TRect& bounds, TScrollBar* vScrollBar, TDeptNode* tree)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Tree(tree) {
    SetRange(CountDepartments(Tree));
}

TDepartmentList::~TDepartmentList() {
    // The topic list's Topics pointer dangles from here on, so that list must not be drawn or
    // focused afterwards.
    FreeDepartmentTree(Tree);
}

void TDepartmentList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    // Null for an empty list, and then nothing is sent. A department without topics is still
    // announced, with a null chain that empties the topic list.
    if (const TDeptNode* node = DepartmentAt(Tree, item))
        Message(Owner, evBroadcast, cmDepartmentFocused, node->Topics.get());
}

std::string TDepartmentList::GetText(int item, int) {
    const TDeptNode* node = DepartmentAt(Tree, item);
    return node != nullptr ? node->Name : std::string();
}

// ---- topic list

TTopicList::TTopicList(const TRect& bounds, TScrollBar* vScrollBar, TTopicNode* topics)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Topics(topics) {
    SetRange(CountTopics(Topics));
}

void TTopicList::HandleEvent(TEvent& event) {
    TListViewer::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmDepartmentFocused) {
        Topics = static_cast<TTopicNode*>(event.Message.InfoPtr);
        // The range must match the new chain before an item in it is focused.
        SetRange(CountTopics(Topics));
        // This calls the override below, so the pane learns of the new department's first topic
        // without a key being pressed.
        FocusItem(0);
        DrawView();
    }
}

void TTopicList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    if (const TTopicNode* node = TopicAt(Topics, item))
        BroadcastValue(Owner, cmArticleFocused, node->Key);
}

std::string TTopicList::GetText(int item, int) {
    const TTopicNode* node = TopicAt(Topics, item);
    return node != nullptr ? node->Title : std::string();
}

// ---- info pane

TArticleInfoPane::TArticleInfoPane(const TRect& bounds, TSelection& selection)
    : TView(bounds), Selection(selection) {
    // Asks for broadcasts, which is how cmArticleFocused reaches HandleEvent.
    EventMask |= evBroadcast;
}

const TPalette& TArticleInfoPane::GetPalette() const {
    static const TPalette p("\x1E"); // the dialog's information-pane colour
    return p;
}

void TArticleInfoPane::Draw() {
    std::string lines[3];
    const TCatalogue& catalogue = Selection.Catalogue;
    // Guards the lookups below; for a pair not in the catalogue the three lines stay empty and are
    // drawn as blank rows.
    if (Department != 0 && Article != 0 && catalogue.IsCatalogued(Department, Article)) {
        const TArticle& a = catalogue.Department(Department).Article(Article);
        lines[0] = " Author: " + a.Author;
        lines[1] = "   Date: " + a.Date;
        lines[2] = " Length: " + std::to_string(a.Body.Length);
    }
    const uint8_t color = MapColor(1);
    for (int y = 0; y < 3; ++y) {
        std::string& line = lines[y];
        if (line.size() > MaxPaneLine) line.resize(MaxPaneLine);
        TDrawBuffer b;
        // Blanks fill the whole row first, so a shorter text leaves nothing of the previous
        // article behind.
        b.MoveChar(0, ' ', color, Size.X);
        // A negative width would become a huge size_t, hence the lower bound of 0.
        b.MoveStr(0, std::string_view(line).substr(0, static_cast<size_t>(std::max(0, Size.X))),
                  color);
        WriteLine(0, y, Size.X, 1, b);
    }
}

void TArticleInfoPane::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (event.What == evBroadcast && event.Message.Command == cmArticleFocused) {
        // The key holds the department in its low byte and the article in its high byte: 1283 is 5
        // * 256 + 3, so department 3, article 5.
        const auto key = static_cast<uint16_t>(event.Message.InfoLong & 0xFFFF);
        SetArticle(static_cast<uint8_t>(key & 0xFF), static_cast<uint8_t>(key >> 8));
    }
}

void TArticleInfoPane::SetArticle(uint8_t department, uint8_t article) {
    Department = department;
    Article = article;
    // Select ignores a pair that is not catalogued while the pane's own fields take it, which is
    // why Draw checks again.
    Selection.Select(department, article);
    DrawView();
}

// ---- dialog

TBrowseDialog::TBrowseDialog(TDeptNode* tree, TSelection& selection)
    : TDialog(TRect(0, 0, 74, 20), "Browse Index"), Selection(selection) {
    auto* departmentBar = new TScrollBar(TRect(40, 3, 41, 8));
    Insert(departmentBar);
    DepartmentList = new TDepartmentList(TRect(3, 3, 40, 8), departmentBar, tree);
    Insert(DepartmentList);
    Insert(new TLabel(TRect(2, 2, 13, 3), "~D~epartment", DepartmentList));

    auto* pane = new TArticleInfoPane(TRect(45, 3, 71, 6), Selection);
    // Starts on the first article of the first department, so Read and Extract have a target
    // before the focus moves. If there is no such article, the selection stays empty and the pane
    // blank.
    pane->SetArticle(1, 1);
    Insert(pane);

    auto* topicBar = new TScrollBar(TRect(70, 10, 71, 16));
    Insert(topicBar);
    // The tree already belongs to the department list; this list only borrows the first
    // department's chain, or starts empty when there is no tree.
    auto* topics = new TTopicList(TRect(3, 10, 70, 16), topicBar,
                                  tree != nullptr ? tree->Topics.get() : nullptr);
    Insert(topics);
    Insert(new TLabel(TRect(3, 9, 12, 10), "~T~opic", topics));

    Insert(new TButton(TRect(37, 17, 47, 19), "~R~ead", cmOK, bfDefault));
    Insert(new TButton(TRect(49, 17, 59, 19), "~E~xtract", cmExtract, bfNormal));
    Insert(new TButton(TRect(61, 17, 71, 19), "Done", cmCancel, bfNormal));
    SelectNext(true);
}

} // namespace reader
