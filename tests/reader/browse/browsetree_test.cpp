// The browse tree: a copy of the catalogue's names and titles, in catalogue order.
#include <gtest/gtest.h>

#include "reader/browse/browsetree.h"
#include "support/magazine.h"

using namespace core;
using namespace reader;

namespace {

// Builds browse trees from small magazines and compares them node by node with the catalogue.
// BuildDepartmentTree gives the departments with their topics, and BuildTopicList the topics of
// one department. DepartmentAt and TopicAt count from 0, but the numbers stored in a topic count
// from 1. This holder frees the tree when a test ends, even when a failed ASSERT leaves it early.
struct TTree {
    TDeptNode* Head;
    explicit TTree(TDeptNode* head) : Head(head) {}
    ~TTree() { FreeDepartmentTree(Head); }
};

} // namespace

TEST(BrowseTree, CopiesDepartmentsAndTopicsInCatalogueOrder) {
    TMagazine m;
    // "Second" is written before "First" but numbered after it, so the tree must follow the
    // catalogue and not the file. An empty title still makes a topic.
    m.WriteIssue("A.QWI", {Article("Second", "Hardware", "Someone", "text\r\n", 2),
                           Article("First", "Hardware", "Someone", "text\r\n", 1),
                           Article("", "Letters", "Someone", "text\r\n", 1),
                           Article("Only", "software", "Someone", "text\r\n", 1)});
    m.Load();
    TTree tree(BuildDepartmentTree(m.Catalogue));
    struct Case {
        const char* Name;
        std::vector<std::string> Titles;
    } cases[] = {{"Hardware", {"First", "Second"}}, {"Letters", {""}}, {"software", {"Only"}}};
    ASSERT_EQ(CountDepartments(tree.Head), 3);
    for (int d = 0; d < 3; ++d) {
        const Case& c = cases[d];
        SCOPED_TRACE(c.Name);
        const TDeptNode* node = DepartmentAt(tree.Head, d);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Name, c.Name);
        ASSERT_EQ(CountTopics(node->Topics.get()), static_cast<int>(c.Titles.size()));
        for (int a = 0; a < static_cast<int>(c.Titles.size()); ++a) {
            const TTopicNode* t = TopicAt(node->Topics.get(), a);
            EXPECT_EQ(t->Title, c.Titles[static_cast<size_t>(a)]);
            EXPECT_EQ(t->Department, d + 1);
            EXPECT_EQ(t->Article, a + 1);
            // The key packs both numbers: department 1, article 2 gives 1 + 256 * 2 = 513.
            EXPECT_EQ(t->Key, (d + 1) + 256 * (a + 1));
            EXPECT_EQ(t->Title, m.Catalogue.Department(d + 1).Article(a + 1).Title);
        }
    }
    // An index one past the end or below 0 gives null.
    EXPECT_EQ(DepartmentAt(tree.Head, 3), nullptr);
    EXPECT_EQ(DepartmentAt(tree.Head, -1), nullptr);
    EXPECT_EQ(TopicAt(tree.Head->Topics.get(), 2), nullptr);
}

TEST(BrowseTree, TopicListsOfEveryDepartmentAndOfNone) {
    TMagazine m;
    std::vector<TArticleSource> articles;
    for (int i = 1; i <= 40; ++i)
        articles.push_back(Article("Topic " + std::to_string(i), "Big", "Someone", "text\r\n",
                                   static_cast<uint16_t>(i)));
    m.WriteIssue("A.QWI", articles);
    m.WriteIssue("B.QWI", {Article("Alone", "Small", "Someone", "text\r\n", 1)});
    m.Load();
    // A.QWI makes Big department 1 and B.QWI makes Small department 2; 0, 3 and 25 name no
    // department and give a null list.
    struct Case {
        uint8_t Department;
        int Count;
        const char* Last;
    } cases[] = {{1, 40, "Topic 40"}, {2, 1, "Alone"}, {0, 0, ""}, {3, 0, ""}, {25, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Department));
        TTopicNode* topics = BuildTopicList(m.Catalogue, c.Department);
        EXPECT_EQ(CountTopics(topics), c.Count);
        if (c.Count > 0) {
            EXPECT_EQ(TopicAt(topics, c.Count - 1)->Title, c.Last);
            EXPECT_EQ(TopicAt(topics, c.Count - 1)->Key, c.Department + 256 * c.Count);
        } else {
            EXPECT_EQ(topics, nullptr);
        }
        // The list belongs to the caller, so each case frees its own, null included.
        FreeTopicList(topics);
    }
}

TEST(BrowseTree, EmptyCatalogueGivesNoTree) {
    TMagazine m;
    m.Load();
    // Null is the empty tree, and both free functions accept it.
    EXPECT_EQ(BuildDepartmentTree(m.Catalogue), nullptr);
    FreeDepartmentTree(nullptr);
    FreeTopicList(nullptr);
}
