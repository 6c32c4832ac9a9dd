// A boundary segment of the viewer's loaded step: the border is drawn from its end nodes.
#pragma once

namespace quarn::post {

class Node;

class Segment {
public:
    Segment() = default;
    virtual ~Segment() = default;
    Segment(const Segment&) = default;
    Segment& operator=(const Segment&) = default;

    void SetStartNode(Node* node) { start = node; }
    void SetEndNode(Node* node) { end = node; }
    // The third and fourth integers of the segment mesh record, kept as read.
    void SetFirstTag(int tag) { firstTag = tag; }
    void SetSecondTag(int tag) { secondTag = tag; }

    Node* start = nullptr;  // not owned: the document's nodes
    Node* end = nullptr;
    int firstTag = -1;
    int secondTag = -1;
};

}  // namespace quarn::post
