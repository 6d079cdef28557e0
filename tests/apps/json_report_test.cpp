// --json, as a script reads it: one object a presentation on standard output and nothing
// else there, each saying what is on the disk; failures keep their message on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "converter_run.h"
#include "support/corpus.h"

using namespace plexidune::testing;
namespace fs = std::filesystem;

TEST_F(ConverterTest, JsonLinesSayWhatEachDeckBecameAndMatchTheDisk) {
  if (!have("python3")) PLEXIDUNE_MISSING("python3 is needed to read the JSON lines");
  const fs::path fixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
  copy(fixture, "one.ppt");
  copy(fixture, "name \xd1\xdd gbk.ppt");  // not UTF-8: it must come back byte for byte
  std::ofstream(dir_ / "broken.ppt") << "PK\x03\x04 not a presentation";
  for (const std::string jobs : {"1", "4"}) {
    SCOPED_TRACE("-j" + jobs);
    const Outcome o = run("cd " + quote(dir_) + " && " + PLEXIDUNE_CONVERTER + " --json -j" + jobs +
                          " one.ppt broken.ppt 'name \xd1\xdd gbk.ppt' >report.json");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("broken.ppt: The presentation could not be read"), std::string::npos)
        << o.err;
    const Outcome check = run("cd " + quote(dir_) + " && python3 -c '" + R"PY(
import json, os, sys
lines = open("report.json", "rb").read().decode("utf-8").splitlines()
reports = [json.loads(line) for line in lines]
assert [r["input"] for r in reports] == ["one.ppt", "broken.ppt", os.fsdecode(b"name \xd1\xdd gbk.ppt")], reports
for r in reports:
    assert set(r) == {"input", "output", "status", "reason", "slides", "bytes", "time"}, r
    if r["input"] == "broken.ppt":
        assert r["status"] == "failed" and r["output"] is None and r["slides"] == 0, r
        assert "could not be read" in r["reason"] and not r["reason"].startswith("plexidune"), r
    else:
        assert r["status"] == "converted" and r["reason"] is None and r["slides"] == 2, r
        document = os.fsencode(r["output"])
        assert document == os.fsencode(os.path.abspath(r["input"])) + b".Plexidune.doc", r
        assert os.path.getsize(document) == r["bytes"], r
    assert r["time"] >= 0, r
print("ok")
)PY" + "'");
    EXPECT_EQ(check.out, "ok\n") << check.err;
    for (const char* name : {"one.ppt.Plexidune.doc", "name \xd1\xdd gbk.ppt.Plexidune.doc"})
      fs::remove(dir_ / name);
  }
}

TEST_F(ConverterTest, OnExistsReplacesSkipsOrFailsADeckWhoseDocumentIsThere) {
  const fs::path fixture = fs::path(PLEXIDUNE_TEST_DATA_DIR) / "ppt" / "two-slides.ppt";
  const struct {
    std::string what;
    int status;
    bool kept;  // the earlier document stays as it was
    std::string said;
  } cases[] = {
      {"replace", 0, false, "\"status\": \"converted\""},
      {"skip", 0, true, "\"status\": \"skipped\""},
      {"fail", 1, true, "\"status\": \"failed\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path deck = copy(fixture, "talk.ppt"), fresh = copy(fixture, "fresh.ppt");
    const fs::path earlier = dir_ / "talk.ppt.Plexidune.doc";
    std::ofstream(earlier) << "earlier";
    const Outcome o = run(std::string(PLEXIDUNE_CONVERTER) + " --json --on-exists " + c.what +
                          " " + quote(deck) + " " + quote(fresh));
    EXPECT_EQ(o.status, c.status) << o.err;
    std::ifstream in(earlier);
    const std::string now{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(now == "earlier", c.kept);
    EXPECT_NE(o.out.find(c.said), std::string::npos) << o.out;
    EXPECT_TRUE(fs::exists(dir_ / "fresh.ppt.Plexidune.doc")) << "a deck without a document";
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
  }
  EXPECT_EQ(run(std::string(PLEXIDUNE_CONVERTER) + " --on-exists keep x.ppt").status, 2);
}
