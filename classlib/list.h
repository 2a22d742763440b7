// A doubly linked list with the class library's names. A POSITION names one node and
// stays valid until that node is removed, so owners may keep it (a list box's item
// data, say) and reach the element through it later.
#pragma once
#include <cstddef>
#include <utility>

struct PositionTag;
using POSITION = PositionTag *;

template <typename TYPE, typename ARG_TYPE = const TYPE &>
class CList {
public:
    // The block size of the original allocator; nodes are allocated one by one here.
    explicit CList(int blockSize = 10) { (void)blockSize; }
    ~CList() { RemoveAll(); }
    CList(const CList &) = delete;
    CList &operator=(const CList &) = delete;

    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    POSITION AddTail(ARG_TYPE value) { return Link(new Node{value, tail_, nullptr}); }
    POSITION GetHeadPosition() const { return ToPosition(head_); }
    POSITION GetTailPosition() const { return ToPosition(tail_); }

    // The element at `pos`; `pos` moves on to the next node (nullptr after the last).
    TYPE &GetNext(POSITION &pos)
    {
        Node *node = ToNode(pos);
        pos = ToPosition(node->next);
        return node->value;
    }
    const TYPE &GetNext(POSITION &pos) const
    {
        const Node *node = ToNode(pos);
        pos = ToPosition(node->next);
        return node->value;
    }
    TYPE &GetAt(POSITION pos) { return ToNode(pos)->value; }
    const TYPE &GetAt(POSITION pos) const { return ToNode(pos)->value; }
    TYPE &GetHead() { return head_->value; }
    TYPE &GetTail() { return tail_->value; }

    void RemoveAt(POSITION pos)
    {
        Node *node = ToNode(pos);
        (node->prev ? node->prev->next : head_) = node->next;
        (node->next ? node->next->prev : tail_) = node->prev;
        delete node;
        --count_;
    }
    void RemoveAll()
    {
        while (head_) {
            Node *next = head_->next;
            delete head_;
            head_ = next;
        }
        tail_ = nullptr;
        count_ = 0;
    }

private:
    struct Node {
        TYPE value;
        Node *prev;
        Node *next;
    };
    static POSITION ToPosition(Node *node) { return reinterpret_cast<POSITION>(node); }
    static Node *ToNode(POSITION pos) { return reinterpret_cast<Node *>(pos); }
    POSITION Link(Node *node)
    {
        (tail_ ? tail_->next : head_) = node;
        tail_ = node;
        ++count_;
        return ToPosition(node);
    }

    Node *head_ = nullptr;
    Node *tail_ = nullptr;
    int count_ = 0;
};
