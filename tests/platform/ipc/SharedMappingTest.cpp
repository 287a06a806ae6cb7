/*
 * Checks named shared memory: what one holder writes another opener reads, in the same process or
 * another, and the contents last only while some holder has the mapping open. Create makes a
 * zeroed mapping or joins the existing one, while Open gives null when no holder is left. The
 * fixture's own runtime folder keeps the fixed names apart from those of other tests.
 */
#include "platform/ipc/SharedMapping.h"

#include <cstdint>
#include <cstring>

#include "tests/platform/ipc/RuntimeFolderFixture.h"

namespace koval::ipc {
namespace {

using Access = SharedMapping::Access;
using SharedMappingTest = RuntimeFolderTest;

// The value's bytes in the machine's own order, as both sides run on the same machine.
std::string Int32Bytes(int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

TEST_F(SharedMappingTest, WhatOneHolderWritesEveryOpenerReads) {
  auto created = SharedMapping::Create("ERP-3.0-ENTER", 1024);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->size(), 1024u);
  EXPECT_EQ(created->Read(0, 8), std::string(8, '\0'));
  ASSERT_TRUE(created->Write(0, Int32Bytes(1)));

  auto reader = SharedMapping::Open("ERP-3.0-ENTER", Access::Read);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(0, 4), Int32Bytes(1));
  // The reader was opened with Access::Read, so its write is refused.
  EXPECT_FALSE(reader->Write(0, Int32Bytes(2)));
  // Creating it again finds the existing mapping, contents and size.
  auto again = SharedMapping::Create("ERP-3.0-ENTER", 16);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->size(), 1024u);
  EXPECT_EQ(again->Read(0, 4), Int32Bytes(1));
}

TEST_F(SharedMappingTest, TheMappingLivesWhileAnyHolderKeepsItOpen) {
  EXPECT_EQ(SharedMapping::Open("ERP-3.0-ENTER", Access::Read), nullptr);
  auto first = SharedMapping::Create("ERP-3.0-ENTER", 1024);
  ASSERT_TRUE(first->Write(0, Int32Bytes(1)));
  auto second = SharedMapping::Open("ERP-3.0-ENTER", Access::ReadWrite);
  ASSERT_NE(second, nullptr);
  // The creator leaves first: the mapping's life hangs on who still has it open, not on who made
  // it.
  first.reset();
  EXPECT_EQ(second->Read(0, 4), Int32Bytes(1));
  EXPECT_NE(SharedMapping::Open("ERP-3.0-ENTER", Access::Read), nullptr);
  second.reset();
  EXPECT_EQ(SharedMapping::Open("ERP-3.0-ENTER", Access::Read), nullptr);
  // A new one starts from zero bytes.
  auto fresh = SharedMapping::Create("ERP-3.0-ENTER", 1024);
  EXPECT_EQ(fresh->Read(0, 4), std::string(4, '\0'));
}

TEST_F(SharedMappingTest, TheMappingOfAHolderThatDiedIsGone) {
  pid_t child = StartHolder([] {
    static auto held = SharedMapping::Create("ERP-3.0-ENTER", 1024);
    return held && held->Write(0, Int32Bytes(1));
  });
  {
    // The scope closes this opener before the child is killed; left open, it would be a living
    // holder and the Open after the kill would still find the mapping.
    auto seen = SharedMapping::Open("ERP-3.0-ENTER", Access::Read);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Read(0, 4), Int32Bytes(1));
  }
  Kill(child);
  EXPECT_EQ(SharedMapping::Open("ERP-3.0-ENTER", Access::Read), nullptr);
  auto fresh = SharedMapping::Create("ERP-3.0-ENTER", 1024);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Read(0, 4), std::string(4, '\0'));
}

TEST_F(SharedMappingTest, ReadsAndWritesStayInsideTheMapping) {
  auto mapping = SharedMapping::Create("ERP-3.0-MS", 1284);
  ASSERT_NE(mapping, nullptr);
  // 1280 + 4 = 1284, so this write ends exactly at the end. From 1281 it would end at 1285 and is
  // refused, as is even an empty write that starts past the end.
  EXPECT_TRUE(mapping->Write(1280, "abcd"));
  EXPECT_FALSE(mapping->Write(1281, "abcd"));
  EXPECT_FALSE(mapping->Write(1285, ""));
  // Reads are cut short rather than refused: 100 bytes asked for at 1280 give the 4 that are left,
  // and a read at the end itself gives none.
  EXPECT_EQ(mapping->Read(1280, 100), "abcd");
  EXPECT_EQ(mapping->Read(1284, 4), "");
  EXPECT_EQ(SharedMapping::Create("ERP-3.0-MS-empty", 0), nullptr);
}

TEST_F(SharedMappingTest, EachRuntimeFolderHasItsOwnMappings) {
  auto here = SharedMapping::Create("ERP-3.0-ENTER", 1024);
  ASSERT_NE(here, nullptr);
  setenv("KOVAL_RUNTIME_DIR", MakeFolder().c_str(), 1);
  EXPECT_EQ(SharedMapping::Open("ERP-3.0-ENTER", Access::Read), nullptr);
}

}  // namespace
}  // namespace koval::ipc
