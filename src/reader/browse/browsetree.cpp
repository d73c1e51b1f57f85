/*
 * Copies the catalogue's names and titles into linked chains, one of departments with a chain of
 * topics under each. The builders release their result as a raw pointer, so the caller owns it and
 * must hand the head to the matching free function. Positions in a chain count from 0, while
 * department and article numbers count from 1.
 */
#include "reader/browse/browsetree.h"

#include "core/catalogue/catalogue.h"

namespace reader {
using namespace core;

namespace {

// Frees a chain node by node, so a long list never recurses through its destructors.
template <class TNode> void FreeChain(std::unique_ptr<TNode> head) {
    // The assignment detaches the rest of the chain before deleting the old head, so each pass
    // destroys a single node whose Next is already null.
    while (head)
        head = std::move(head->Next);
}

template <class TNode> const TNode* NodeAt(const TNode* node, int position) {
    // In a chain of three, position 2 takes two steps to the last node; position 3 steps off the
    // end and gives null.
    for (; node != nullptr && position > 0; --position)
        node = node->Next.get();
    return position == 0 ? node : nullptr;
}

template <class TNode> int CountChain(const TNode* node) {
    int n = 0;
    for (; node != nullptr; node = node->Next.get())
        ++n;
    return n;
}

} // namespace

TTopicNode* BuildTopicList(const TCatalogue& catalogue, uint8_t department) {
    std::unique_ptr<TTopicNode> head;
    if (department < 1 || department > catalogue.Count()) return nullptr;
    const TDepartment& d = catalogue.Department(department);
    // Points at the link the next node goes into: head at first, then the last node's Next.
    // Appending keeps the stored order without walking the chain.
    std::unique_ptr<TTopicNode>* tail = &head;
    for (int a = 1; a <= d.Count; ++a) {
        auto node = std::make_unique<TTopicNode>();
        node->Title = d.Article(a).Title;
        node->Department = department;
        node->Article = static_cast<uint8_t>(a);
        // Department 2, article 3 gives 2 + 768 = 770. With one byte for each number the largest
        // key is 255 + 65280 = 65535, which just fits.
        node->Key = static_cast<uint16_t>(department + 256 * a);
        *tail = std::move(node);
        tail = &(*tail)->Next;
    }
    return head.release();
}

TDeptNode* BuildDepartmentTree(const TCatalogue& catalogue) {
    std::unique_ptr<TDeptNode> head;
    std::unique_ptr<TDeptNode>* tail = &head;
    for (int d = 1; d <= catalogue.Count(); ++d) {
        auto node = std::make_unique<TDeptNode>();
        node->Name = catalogue.Department(d).Name;
        node->Topics.reset(BuildTopicList(catalogue, static_cast<uint8_t>(d)));
        *tail = std::move(node);
        tail = &(*tail)->Next;
    }
    return head.release();
}

void FreeTopicList(TTopicNode* topics) {
    FreeChain(std::unique_ptr<TTopicNode>(topics));
}

void FreeDepartmentTree(TDeptNode* tree) {
    std::unique_ptr<TDeptNode> head(tree);
    // The topic chains go first; left to the department nodes' destructors, each would be freed by
    // recursion along Next.
    for (TDeptNode* d = head.get(); d != nullptr; d = d->Next.get())
        FreeChain(std::move(d->Topics));
    FreeChain(std::move(head));
}

const TTopicNode* TopicAt(const TTopicNode* topics, int position) {
    return position < 0 ? nullptr : NodeAt(topics, position);
}

const TDeptNode* DepartmentAt(const TDeptNode* tree, int position) {
    return position < 0 ? nullptr : NodeAt(tree, position);
}

int CountTopics(const TTopicNode* topics) {
    return CountChain(topics);
}

int CountDepartments(const TDeptNode* tree) {
    return CountChain(tree);
}

} // namespace reader
