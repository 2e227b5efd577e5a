#pragma once

// A small RYN-template source holding every line the importer reads: the header block, the names
// (padded as the template pads them), one comment-table line, bank 0's WaveData array and
// InitData, and the routine heading. Descriptor byte (wave w, row r, column k) is
// (w << 5) | (r << 3) | k, so any mix-up of waves, rows or columns shows.

#include <string>

namespace tarv::test {

inline const std::string RynFixture =
    R"(//                                                                                         
// This program configures the Timed Access Relay Vector (TARV) on the HaloUSB RYN chip.   
// DO NOT EDIT ...                  
// TARV Initialization              
// Interface Timing      Sync         
// Data Bus Width        8 BIT        
// END DO NOT EDIT                  
// DO NOT EDIT ...       
// TARV Wave Names       
// Wave 0   = SnglRd       
// Wave 1   = SnglWr       
// Wave 2   = FifoRd       
// Wave 3   = FifoWr       
// TARV Ctrl Outputs   Level   
// CTL 0    = nCS      CMOS        
// CTL 1    = nRD      Op Drain    
// CTL 2    = nWR      CMOS        
// CTL 3    = Ctl-NoOp CMOS        
// CTL 4    = ALE      CMOS        
// CTL 5    = Ctl-NoOp Op Drain    
// TARV Rdy Inputs         
// RDY0     = RDY0           
// RDY1     = RDY1           
// RDY2     = Rdy-NoOp       
// RDY3     = Rdy-NoOp       
// RDY4     = Rdy-NoOp       
// RDY5     = Rdy-NoOp       
// FIFOFlag = FFlag          
// IntReady = IntRdy         
// END DO NOT EDIT         
// TARV Waveform 0: SnglRd                                                                   
// TARV Program Code                          
#include "Ryn.h"                            
// DO NOT EDIT ...                     
const char xdata WaveData[128] =     
{                                      
// Wave 0 
/* LenBr */ 0x00,     0x01,     0x02,     0x03,     0x04,     0x05,     0x06,     0x07,
/* Opcode*/ 0x08,     0x09,     0x0A,     0x0B,     0x0C,     0x0D,     0x0E,     0x0F,
/* Output*/ 0x10,     0x11,     0x12,     0x13,     0x14,     0x15,     0x16,     0x17,
/* LFun  */ 0x18,     0x19,     0x1A,     0x1B,     0x1C,     0x1D,     0x1E,     0x1F,
// Wave 1 
/* LenBr */ 0x20,     0x21,     0x22,     0x23,     0x24,     0x25,     0x26,     0x27,
/* Opcode*/ 0x28,     0x29,     0x2A,     0x2B,     0x2C,     0x2D,     0x2E,     0x2F,
/* Output*/ 0x30,     0x31,     0x32,     0x33,     0x34,     0x35,     0x36,     0x37,
/* LFun  */ 0x38,     0x39,     0x3A,     0x3B,     0x3C,     0x3D,     0x3E,     0x3F,
// Wave 2 
/* LenBr */ 0x40,     0x41,     0x42,     0x43,     0x44,     0x45,     0x46,     0x47,
/* Opcode*/ 0x48,     0x49,     0x4A,     0x4B,     0x4C,     0x4D,     0x4E,     0x4F,
/* Output*/ 0x50,     0x51,     0x52,     0x53,     0x54,     0x55,     0x56,     0x57,
/* LFun  */ 0x58,     0x59,     0x5A,     0x5B,     0x5C,     0x5D,     0x5E,     0x5F,
// Wave 3 
/* LenBr */ 0x60,     0x61,     0x62,     0x63,     0x64,     0x65,     0x66,     0x67,
/* Opcode*/ 0x68,     0x69,     0x6A,     0x6B,     0x6C,     0x6D,     0x6E,     0x6F,
/* Output*/ 0x70,     0x71,     0x72,     0x73,     0x74,     0x75,     0x76,     0x77,
/* LFun  */ 0x78,     0x79,     0x7A,     0x7B,     0x7C,     0x7D,     0x7E,     0x7F,
};                     
// END DO NOT EDIT     
const char xdata InitData[7] =                                   
{                                                                
/* Regs  */ 0x40,0x80,0x01,0xF0,0xA6,0xE4,0x02     
};                                                               
TarvInit(void)
{
}
)";

} // namespace tarv::test
