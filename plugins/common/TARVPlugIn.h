/*
 * TARV plug-in interface, shared by the Designer (the host) and every plug-in.
 *
 * A plug-in is a shared library exporting two functions with C linkage:
 *
 *     int32_t TARV_PlugInGetIdentity(PlugInIdentity* identity);
 *     int32_t TARV_PlugInExecute(void* owner, DataImage* image);
 *
 * The host passes its main window (a QWidget*, possibly null) as `owner`. Both records stay owned
 * by the host; a plug-in keeps no pointer to them after a call returns.
 *
 * The data image is a fixed little-endian record of 2478 bytes. Every field is declared as bytes so
 * that the struct has no padding and the same layout on every compiler; multi-byte integers are
 * read and written with the helpers at the end of this header.
 *
 * Usable from C (C11) and C++.
 */
#ifndef TARV_PLUGIN_H
#define TARV_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Identity record ------------------------------------------------------------------------ */

enum {
    PlugInImport = 1, /* Flags bit 0 */
    PlugInExport = 2  /* Flags bit 1 */
};

enum { PlugInIdentitySize = 344, PlugInNameSize = 80, PlugInDescriptionSize = 256 };

typedef struct PlugInIdentity {
    uint32_t Size;             /* in: size of the caller's record (at least 344); out: 344 */
    uint32_t Flags;            /* PlugInImport or PlugInExport */
    char Name[PlugInNameSize]; /* Tools menu caption, zero-padded */
    char Description[PlugInDescriptionSize]; /* one-line description, zero-padded */
} PlugInIdentity;

/* ---- Data image ----------------------------------------------------------------------------- */

enum {
    ImageSize = 2478,
    ImageBankCount = 8,
    ImageWformCount = 4,
    ImageNameSize = 25, /* 24 characters and a terminating zero */
    ImageStateColumns = 8,
    ImageFlowStateBytes = 9,
    ImageInitDataBytes = 7,
    ImageCtlNameCount = 6,
    ImageRdyNameCount = 6
};

/* One compiled waveform: four rows of eight bytes. Column k = 0..6 is state k, column 7 is IDLE. */
typedef struct TARVWaveDescriptor {
    uint8_t LenBr[ImageStateColumns];
    uint8_t Opcode[ImageStateColumns];
    uint8_t Output[ImageStateColumns];
    uint8_t LFun[ImageStateColumns];
} TARVWaveDescriptor;

/* Indexes into FlowStates[w]. */
enum {
    FlowStateByte = 0,
    FlowLogicByte = 1,
    FlowEq0CtlByte = 2,
    FlowEq1CtlByte = 3,
    FlowHoldOffByte = 4,
    FlowStbByte = 5,
    FlowStbEdgeByte = 6,
    FlowStbHPeriodByte = 7,
    FlowHoldTimeByte = 8
};

/* One bank: the four waveforms (0 Single Read, 1 Single Write, 2 FIFO Read, 3 FIFO Write). */
typedef struct TARVBankImage {
    TARVWaveDescriptor WaveDescriptor[ImageWformCount];
    uint8_t FlowStates[ImageWformCount][ImageFlowStateBytes];
    char WaveName[ImageWformCount][ImageNameSize];
} TARVBankImage;

/* Indexes into InitData. */
enum {
    InitReady = 0,      /* READY / TARVREADYCFG */
    InitCtlOutCfg = 1,  /* CTLOUTCFG / TARVCTLCFG */
    InitIdleCs = 2,     /* IDLE_CS / TARVIDLECS */
    InitIdleCtlOut = 3, /* IDLE_CTLOUT / TARVIDLECTL */
    InitIfConfig = 4,   /* IFCONFIG */
    InitWfSelect = 5,   /* WFSELECT / TARVWFSELECT */
    InitAbSetup = 6     /* ABSETUP / TARVREADYSTAT */
};

typedef struct DataImage {
    uint8_t ImageLength[4]; /* uint32 LE, 2478 when handed over */
    uint8_t ChipFamily[4];  /* uint32 LE, 0 RYN family, 1 RYN2 family */
    TARVBankImage BankImage[ImageBankCount];
    uint8_t EnabledBanks;
    uint8_t InitData[ImageInitDataBytes];
    char CtlName[ImageCtlNameCount][ImageNameSize];
    char RdyName[ImageRdyNameCount][ImageNameSize];
    char FifoFlagName[ImageNameSize];
    char IntReadyName[ImageNameSize];
} DataImage;

/* ---- The two exports ------------------------------------------------------------------------ */

typedef int32_t (*TARV_PlugInGetIdentityFunc)(PlugInIdentity* identity);
typedef int32_t (*TARV_PlugInExecuteFunc)(void* owner, DataImage* image);

#define TARV_PLUGIN_GET_IDENTITY_NAME "TARV_PlugInGetIdentity"
#define TARV_PLUGIN_EXECUTE_NAME "TARV_PlugInExecute"

/* ---- Little-endian helpers ------------------------------------------------------------------ */

static inline uint32_t TARV_GetU32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static inline void TARV_SetU32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* ---- Layout checks -------------------------------------------------------------------------- */

#ifdef __cplusplus
#define TARV_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define TARV_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

TARV_STATIC_ASSERT(sizeof(PlugInIdentity) == 344, "PlugInIdentity is 344 bytes");
TARV_STATIC_ASSERT(offsetof(PlugInIdentity, Flags) == 4, "Flags at 4");
TARV_STATIC_ASSERT(offsetof(PlugInIdentity, Name) == 8, "Name at 8");
TARV_STATIC_ASSERT(offsetof(PlugInIdentity, Description) == 88, "Description at 88");

TARV_STATIC_ASSERT(sizeof(TARVWaveDescriptor) == 32, "a descriptor is 32 bytes");
TARV_STATIC_ASSERT(offsetof(TARVWaveDescriptor, Opcode) == 8, "Opcode row at +8");
TARV_STATIC_ASSERT(offsetof(TARVWaveDescriptor, Output) == 16, "Output row at +16");
TARV_STATIC_ASSERT(offsetof(TARVWaveDescriptor, LFun) == 24, "LFun row at +24");

TARV_STATIC_ASSERT(sizeof(TARVBankImage) == 264, "a bank block is 264 bytes");
TARV_STATIC_ASSERT(offsetof(TARVBankImage, FlowStates) == 128, "FlowStates at +128");
TARV_STATIC_ASSERT(offsetof(TARVBankImage, WaveName) == 164, "WaveName at +164");

TARV_STATIC_ASSERT(sizeof(DataImage) == ImageSize, "the data image is 2478 bytes");
TARV_STATIC_ASSERT(offsetof(DataImage, ChipFamily) == 4, "ChipFamily at 4");
TARV_STATIC_ASSERT(offsetof(DataImage, BankImage) == 8, "banks at 8");
TARV_STATIC_ASSERT(offsetof(DataImage, EnabledBanks) == 2120, "EnabledBanks at 2120");
TARV_STATIC_ASSERT(offsetof(DataImage, InitData) == 2121, "InitData at 2121");
TARV_STATIC_ASSERT(offsetof(DataImage, CtlName) == 2128, "CtlName at 2128");
TARV_STATIC_ASSERT(offsetof(DataImage, RdyName) == 2278, "RdyName at 2278");
TARV_STATIC_ASSERT(offsetof(DataImage, FifoFlagName) == 2428, "FifoFlagName at 2428");
TARV_STATIC_ASSERT(offsetof(DataImage, IntReadyName) == 2453, "IntReadyName at 2453");

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TARV_PLUGIN_H */
