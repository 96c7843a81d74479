/*
 * Checks how a pair of paths is expanded into pairs of field paths by looking up the type in an
 * eFieldPathMap, and how such pairs are traced. Types have to be defined before paths are added,
 * because a type that the map does not know leaves the pair as it stands.
 */
#include "Application/CodeGenerators/FieldPaths.h"

#include "Common/Trace.h"
#include "Support/Test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

namespace
{

using FieldPaths = eTest;

TEST_F(FieldPaths, PairsAreExpandedByFieldAndByElement)
{
    eFieldPathMap map;
    map.defineType({"eRange", {{"lo", "min"}, {"hi", "max"}}});

    eFieldPathEntry target;
    map.addPaths(target, "eRange", "a", "b");
    map.addPaths(target, "eUnknown", "c", "d");
    EXPECT_THAT(target.pairs, ElementsAre(Pair("a.lo", "b.min"), Pair("a.hi", "b.max"), Pair("c", "d")));
    EXPECT_THAT(map.entry("eUnknown").pairs, IsEmpty());

    eFieldPathEntry array;
    // The result is the number of elements, not of pairs: two elements with two fields give four
    // pairs and return 2.
    EXPECT_EQ(map.addArrayPaths(array, "eRange", "x", "y", 2), 2);
    EXPECT_THAT(array.pairs, ElementsAre(Pair("x[0].lo", "y[0].min"), Pair("x[0].hi", "y[0].max"),
                                         Pair("x[1].lo", "y[1].min"), Pair("x[1].hi", "y[1].max")));
    eFieldPathEntry none;
    EXPECT_EQ(map.addArrayPaths(none, "eRange", "x", "y", 0), 0);
    EXPECT_THAT(none.pairs, IsEmpty());

    // A redefinition replaces the fields; clear forgets them.
    map.defineType({"eRange", {{"only", "one"}}});
    EXPECT_THAT(map.entry("eRange").pairs, ElementsAre(Pair("only", "one")));
    map.clear();
    EXPECT_THAT(map.entry("eRange").pairs, IsEmpty());
}

TEST_F(FieldPaths, PairsAreTracedWithTheirPrefix)
{
    openTraceFile(tempPath("trace.txt"));
    // The "%s" in the field name has to come out unchanged, which shows that names are not used as
    // format strings.
    traceFieldPaths("root", {"eRange", {{"lo%s", "min"}, {"hi", "max"}}});
    openTraceFile();
    EXPECT_THAT(readFile(tempPath("trace.txt")), HasSubstr("root.lo%s|root.min\nroot.hi|root.max\n"));
}

} // namespace
