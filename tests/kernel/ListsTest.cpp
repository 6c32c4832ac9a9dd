/*
 * Checks the ring lists and Matrix: appending and pushing in front, positions that clamp to the
 * ends instead of failing, insertion before a clamped position, and the matrix product, assignment
 * to itself and scaling in place.
 */
#include <gtest/gtest.h>

#include "kernel/Matrix.h"
#include "kernel/RingList.h"

using namespace quarn;

TEST(RingList, AppendPushFrontAndClampedAccess) {
    NodeList list;
    // An empty list has nothing to clamp to, so Find returns null.
    EXPECT_EQ(list.Find(0), nullptr);
    for (int v : {7, 8, 9}) list.Append(v);
    EXPECT_EQ(list.ValueAt(0), 7);
    EXPECT_EQ(list.ValueAt(2), 9);
    list.PushFront(6);
    EXPECT_EQ(list.ValueAt(0), 6);
    EXPECT_EQ(list.Count(), 4);
    // Positions past either end clamp to the last and the first element.
    EXPECT_EQ(list.ValueAt(list.Count()), 9);
    EXPECT_EQ(*list.Find(-1), 6);
}

TEST(RingList, InsertAtPlacesBeforeTheClampedElement) {
    IndexList empty;
    EXPECT_EQ(empty.InsertAt(5, 0), 0);
    EXPECT_EQ(empty.Count(), 0);

    IndexList list;
    for (int v : {1, 2, 3}) list.Append(v);
    EXPECT_EQ(list.InsertAt(10, list.Count()), 1);  // before the last: the old last stays last
    EXPECT_EQ(list.InsertAt(20, 0), 1);             // becomes element 0
    // Trace: 1 2 3, then 10 goes before 3 to give 1 2 10 3, then 20 goes before 1.
    const std::vector<int> expected{20, 1, 2, 10, 3};
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), expected);
}

TEST(Matrix, ProductSelfAssignmentAndScaling) {
    Matrix a(3, 2), b(2, 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) a[i][j] = i + 2 * j + 1;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) b[i][j] = i - j;
    Matrix c = a * b;
    ASSERT_EQ(c.Rows(), 3);
    ASSERT_EQ(c.Cols(), 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(c[i][j], a[i][0] * b[0][j] + a[i][1] * b[1][j]);

    Matrix& self = c;
    // Assigning c to itself must keep its values: c[2][3] stays 3*-3 + 5*-2 = -19.
    c = self;
    EXPECT_DOUBLE_EQ(c[2][3], a[2][0] * b[0][3] + a[2][1] * b[1][3]);
    c *= 2.0;
    // c[1][1] was 2*-1 + 4*0 = -2, so scaling gives -4.
    EXPECT_DOUBLE_EQ(c[1][1], 2.0 * (a[1][0] * b[0][1] + a[1][1] * b[1][1]));
}
