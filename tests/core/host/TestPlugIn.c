/*
 * A plug-in library for the host's tests, shaped by compile definitions:
 *   TEST_IDENTITY         export the identity function
 *   TEST_EXECUTE          export the execute function (it records what it was called with)
 *   TEST_IDENTITY_RESULT  what the identity function returns (default 1)
 *   TEST_FLAGS            the flags it reports (default 2)
 *   TEST_LONG_NAME        an 80-byte name without a terminating zero
 * TestPlugIn_LastExecute is always exported so that a test can read back the recorded call.
 */
#include "TARVPlugIn.h"

#include <string.h>

#ifndef TEST_IDENTITY_RESULT
#define TEST_IDENTITY_RESULT 1
#endif
#ifndef TEST_FLAGS
#define TEST_FLAGS 2
#endif

#define TEST_EXPORT __attribute__((visibility("default")))

static int ExecuteCalls;
static void* LastOwner;
static DataImage* LastImage;

TEST_EXPORT int TestPlugIn_LastExecute(void** owner, DataImage** image) {
    *owner = LastOwner;
    *image = LastImage;
    return ExecuteCalls;
}

#ifdef TEST_IDENTITY
TEST_EXPORT int32_t TARV_PlugInGetIdentity(PlugInIdentity* identity) {
    if (identity == NULL || identity->Size < PlugInIdentitySize) {
        return 0;
    }
    identity->Size = PlugInIdentitySize;
    identity->Flags = TEST_FLAGS;
#ifdef TEST_LONG_NAME
    memset(identity->Name, 'N', sizeof identity->Name);
#else
    strncpy(identity->Name, "Test plug-in", sizeof identity->Name);
#endif
    memset(identity->Description, 'D', sizeof identity->Description);
    return TEST_IDENTITY_RESULT;
}
#endif

#ifdef TEST_EXECUTE
TEST_EXPORT int32_t TARV_PlugInExecute(void* owner, DataImage* image) {
    ++ExecuteCalls;
    LastOwner = owner;
    LastImage = image;
    return 7;
}
#endif
