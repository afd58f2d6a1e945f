#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kernel/ApiBracket.h"

TEST(ApiBracket, KernelErrorsBecomeTheOutcomeOtherExceptionsPass) {
    EXPECT_TRUE(KRV::api_bracket([] {}).ok());
    const outcome failed = KRV::api_bracket([] { sys_error(KRV_ERR_BAD_ARGUMENT, "bad"); });
    EXPECT_EQ(failed.error_number(), KRV_ERR_BAD_ARGUMENT);
    EXPECT_EQ(failed.info(), "bad");
    EXPECT_THROW(KRV::api_bracket([] { throw std::runtime_error("not ours"); }), std::runtime_error);
}
