#pragma once

#include "fixtureBuilder.h"

#include "store/nodesDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace mivo::test {

// One keyed program folder for the whole executable, built on first use:
// dictionaries Vocabulary (a file named like the user data schema), Missing (a
// catalogue row without file), "Anh Anh", AVA (with nodes_kodau, idioms and word
// families), Bible, grammar and karaoke, all attached to one open store and
// listed in that order.
class LookupTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

public:
    // Closes the store and removes the folder (at the end of the run).
    static void ReleaseShared();

protected:
    static TNodesDatabase& db() { return *s_nodes; }
    static FixtureBuilder& fixture() { return *s_fx; }

private:
    static std::unique_ptr<FixtureBuilder> s_fx;
    static std::unique_ptr<TNodesDatabase> s_nodes;
};

// The headwords of AVA that the base form rules confirm against.
QStringList BaseFormHeadwords();

} // namespace mivo::test
