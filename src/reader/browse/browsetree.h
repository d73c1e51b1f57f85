// The Browse Index dialog's private copy of the catalogue: department names and article
// titles, built each time the dialog opens and freed with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace core {
class TCatalogue;
} // namespace core

namespace reader {

struct TTopicNode {
    std::string Title;      // copy of the article's title
    uint8_t Department = 0; // 1..MaxDepartments
    uint8_t Article = 0;    // 1..MaxArticles
    uint16_t Key = 0;       // Department + 256 * Article, the value cmArticleFocused carries
    std::unique_ptr<TTopicNode> Next;
};

struct TDeptNode {
    std::string Name;                   // copy of the department's name
    std::unique_ptr<TTopicNode> Topics; // none for a department without articles
    std::unique_ptr<TDeptNode> Next;
};

// The topics of department `department` in stored order; null when it has none.
TTopicNode* BuildTopicList(const core::TCatalogue& catalogue, uint8_t department);
// Every department in order, each with its topics; null for an empty catalogue.
TDeptNode* BuildDepartmentTree(const core::TCatalogue& catalogue);

// Release what the builders made (null is fine).
void FreeTopicList(TTopicNode* topics);
void FreeDepartmentTree(TDeptNode* tree);

// The node at a 0-based position (null past the end), and the length of a list.
const TTopicNode* TopicAt(const TTopicNode* topics, int position);
const TDeptNode* DepartmentAt(const TDeptNode* tree, int position);
int CountTopics(const TTopicNode* topics);
int CountDepartments(const TDeptNode* tree);

} // namespace reader
