// The shipped jobs of the character creator: every line names a job with a shown
// name and lists only skill numbers.
#include "core/errmsg.h"
#include "core/gears_base.h"
#include "core/messages.h"
#include "core/textlist.h"
#include "core/texutil.h"
#include "game/charcreate.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

TEST(ShippedJobs, EveryJobHasANameAndOnlySkillNumbers) {
    i18nmsg_init();
    std::vector<std::string> reports;
    set_report_observer([&](const std::string& l) { reports.push_back(l); });
    SATT* jobs = LOADSTRINGLIST(JOBS_FILE);
    ASSERT_GE(NUMSATTS(jobs), 5);
    bool skill_less = false;
    for (SATT* j = jobs; j; j = j->NEXT) {
        const RcJob job = parse_job_line(j->INFO);
        EXPECT_FALSE(job.name.empty()) << j->INFO;
        EXPECT_EQ(job.numbers.size(), job.skills.size()) << j->INFO;
        EXPECT_NE(I18N_NAME_NOFAILBACK("Jobs", job.name), "") << job.name;
        skill_less = skill_less || job.skills.empty();
    }
    EXPECT_TRUE(skill_less); // one job pays its way with cash instead
    DISPOSESATT(jobs);
    set_report_observer(nullptr);
    i18nmsg_fini();
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace zk
