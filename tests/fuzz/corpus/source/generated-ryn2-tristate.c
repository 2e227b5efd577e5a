// This program configures the Timed Access Routing Vector (TARV) for RYN2.       
// Please do not modify sections of text which are marked as "DO NOT EDIT ...". 
//                                                                                
// DO NOT EDIT ...                  
// TARV Initialization              
// Interface Timing      Async        
// Internal Ready Init   IntRdy=1     
// CTL Out Tristate-able Tristate     
// SingleWrite WF Select     1     
// SingleRead WF Select      0     
// FifoWrite WF Select       3     
// FifoRead WF Select        2     
// Data Bus Idle Drive   Tristate     
// END DO NOT EDIT                  
                                    
// DO NOT EDIT ...       
// TARV Wave Names       
// Wave 0   = B1 Singl     
// Wave 1   = B1 Singl     
// Wave 2   = B1 FIFO      
// Wave 3   = B1 FIFO      
                         
// TARV Ctrl Outputs   Level   
// CTL 0    = CTL0     CMOS        
// CTL 1    = CTL1     CMOS        
// CTL 2    = CTL2     CMOS        
// CTL 3    = CTL3     CMOS        
// CTL 4    = CTL4     CMOS        
// CTL 5    = CTL5     CMOS        
                               
// TARV Rdy Inputs         
// RDY0     = RDY0           
// RDY1     = RDY1           
// RDY2     = RDY2           
// RDY3     = RDY3           
// RDY4     = RDY4           
// RDY5     = RDY5           
// FIFOFlag = FIFOFlag       
// IntReady = IntReady       
// END DO NOT EDIT         
// DO NOT EDIT ...                                                                         
//                                                                                         
// TARV Waveform 0: B1 Singl                                                                
//                                                                                         
// Interval     0         1         2         3         4         5         6     Idle (7) 
//          _________ _________ _________ _________ _________ _________ _________ _________
//                                                                                         
// AddrMode Same Val  Inc Val   Same Val  Same Val  Same Val  Same Val  Same Val           
// DataMode NO Data   Activate  Activate  Activate  Activate  Activate  Activate           
// NextData SameData  SameData  NextData  SameData  SameData  SameData  SameData           
// Int Trig No Int    No Int    Trig Int  No Int    No Int    No Int    No Int             
// IF/Wait  Wait 40   Wait 1    Wait 2    IF        Wait 1    Wait 1    Wait 1             
//   Term A                               RDY0                                             
//   LFunc                                AND                                              
//   Term B                               RDY1                                             
// Branch1                                Then 1                                           
// Branch0                                ElseIdle                                         
// Re-Exec                                No                                               
// Sngl/CRC Default   Default   Default   Default   Default   Default   Default            
// CTL0         1         1         0         0         0         0         0         0    
// CTL1         0         z         z         z         z         z         z         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4                                                                                    
// CTL5                                                                                    
//                     
// END DO NOT EDIT     
// DO NOT EDIT ...                                                                         
//                                                                                         
// TARV Waveform 1: B1 Singl                                                                
//                                                                                         
// Interval     0         1         2         3         4         5         6     Idle (7) 
//          _________ _________ _________ _________ _________ _________ _________ _________
//                                                                                         
// AddrMode Same Val  Same Val  Inc Val   Same Val  Same Val  Same Val  Same Val           
// DataMode NO Data   Activate  Activate  Activate  Activate  Activate  Activate           
// NextData SameData  SameData  SameData  NextData  SameData  SameData  SameData           
// Int Trig No Int    No Int    Trig Int  No Int    No Int    No Int    No Int             
// IF/Wait  Wait 40   Wait 1    Wait 1    Wait 2    IF        Wait 1    Wait 1             
//   Term A                                         RDY1                                   
//   LFunc                                          OR                                     
//   Term B                                         RDY1                                   
// Branch1                                          Then 1                                 
// Branch0                                          ElseIdle                               
// Re-Exec                                          Yes                                    
// Sngl/CRC Default   Default   Default   Default   Default   Default   Default            
// CTL0         1         1         1         0         0         0         0         0    
// CTL1         0         0         z         z         z         z         z         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4                                                                                    
// CTL5                                                                                    
//                     
// END DO NOT EDIT     
// DO NOT EDIT ...                                                                         
//                                                                                         
// TARV Waveform 2: B1 FIFO                                                                 
//                                                                                         
// Interval     0         1         2         3         4         5         6     Idle (7) 
//          _________ _________ _________ _________ _________ _________ _________ _________
//                                                                                         
// AddrMode Same Val  Same Val  Inc Val   Same Val  Same Val  Same Val  Same Val           
// DataMode NO Data   Activate  Activate  Activate  Activate  Activate  Activate           
// NextData SameData  SameData  SameData  NextData  SameData  SameData  SameData           
// Int Trig No Int    No Int    Trig Int  No Int    No Int    No Int    No Int             
// IF/Wait  Wait 40   Wait 2    Wait 1    Wait 2    IF        Wait 1    Wait 1             
//   Term A                                         RDY2                                   
//   LFunc                                          XOR                                    
//   Term B                                         RDY1                                   
// Branch1                                          Then 1                                 
// Branch0                                          ElseIdle                               
// Re-Exec                                          No                                     
// Sngl/CRC Default   Default   Default   Default   Default   Default   Default            
// CTL0         1         1         1         0         0         0         0         0    
// CTL1         0         0         z         z         z         z         z         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4                                                                                    
// CTL5                                                                                    
//                     
// END DO NOT EDIT     
// DO NOT EDIT ...                                                                         
//                                                                                         
// TARV Waveform 3: B1 FIFO                                                                 
//                                                                                         
// Interval     0         1         2         3         4         5         6     Idle (7) 
//          _________ _________ _________ _________ _________ _________ _________ _________
//                                                                                         
// AddrMode Same Val  Inc Val   Same Val  Same Val  Same Val  Same Val  Same Val           
// DataMode NO Data   Activate  Activate  Activate  Activate  Activate  Activate           
// NextData SameData  SameData  NextData  SameData  SameData  SameData  SameData           
// Int Trig No Int    No Int    Trig Int  No Int    No Int    No Int    No Int             
// IF/Wait  Wait 40   Wait 1    Wait 2    IF        Wait 1    Wait 1    Wait 1             
//   Term A                               RDY3                                             
//   LFunc                                !A AND B                                         
//   Term B                               RDY1                                             
// Branch1                                Then 1                                           
// Branch0                                ElseIdle                                         
// Re-Exec                                Yes                                              
// Sngl/CRC Default   Default   Default   Default   Default   Default   Default            
// CTL0         1         1         0         0         0         0         0         0    
// CTL1         0         z         z         z         z         z         z         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4                                                                                    
// CTL5                                                                                    
//                     
// END DO NOT EDIT     
                                              
// TARV Program Code                          
                                              
// DO NOT EDIT ...                            
#include "ryn2.h"                           
#include "ryn2regs.h"                       
#include "ryn2sdly.h"     // SYNCDELAY macro
// END DO NOT EDIT                            
                                              
// DO NOT EDIT ...                     
const char xdata WaveData[128] =     
{                                      
// Wave 0 
/* LenBr */ 0x28,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x0A,     0x16,     0x03,     0x02,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x01,     0x00,     0x00,     0x00,     0x3F,
// Wave 1 
/* LenBr */ 0x28,     0x01,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x49,     0x00,     0x00,     0x3F,
// Wave 2 
/* LenBr */ 0x28,     0x02,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x91,     0x00,     0x00,     0x3F,
// Wave 3 
/* LenBr */ 0x28,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x0A,     0x16,     0x03,     0x02,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0xD9,     0x00,     0x00,     0x00,     0x3F,
};                     
// END DO NOT EDIT     
                       
// DO NOT EDIT ...                     
const char xdata FlowStates[36] =   
{                                      
/* Wave 0 FlowStates */ 0x83,0x40,0x05,0x0A,0x38,0x10,0x01,0x0C,0x01,
/* Wave 1 FlowStates */ 0x84,0x48,0x05,0x0A,0x38,0x11,0x01,0x0C,0x01,
/* Wave 2 FlowStates */ 0x84,0x50,0x05,0x0A,0x38,0x12,0x01,0x0C,0x01,
/* Wave 3 FlowStates */ 0x83,0x58,0x05,0x0A,0x38,0x13,0x01,0x0C,0x01,
};                     
// END DO NOT EDIT     
                       
// DO NOT EDIT ...                     
const char xdata WaveData1[128] =     
{                                      
// Wave 0 
/* LenBr */ 0x29,     0x01,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x0C,     0x00,     0x00,     0x3F,
// Wave 1 
/* LenBr */ 0x29,     0x02,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x54,     0x00,     0x00,     0x3F,
// Wave 2 
/* LenBr */ 0x29,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x0A,     0x16,     0x03,     0x02,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x9C,     0x00,     0x00,     0x00,     0x3F,
// Wave 3 
/* LenBr */ 0x29,     0x01,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0xF1,     0xF1,     0xD1,     0xD0,     0xD0,     0xD0,     0xD0,     0xFA,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0xE4,     0x00,     0x00,     0x3F,
};                     
// END DO NOT EDIT     
                       
// DO NOT EDIT ...                     
const char xdata FlowStates1[36] =   
{                                      
/* Wave 0 FlowStates */ 0x84,0x41,0x05,0x0A,0x38,0x10,0x01,0x0D,0x01,
/* Wave 1 FlowStates */ 0x84,0x49,0x05,0x0A,0x38,0x11,0x01,0x0D,0x01,
/* Wave 2 FlowStates */ 0x83,0x51,0x05,0x0A,0x38,0x12,0x01,0x0D,0x01,
/* Wave 3 FlowStates */ 0x84,0x59,0x05,0x0A,0x38,0x13,0x01,0x0D,0x01,
};                     
// END DO NOT EDIT     
                       
// DO NOT EDIT ...                                               
const char xdata InitData[7] =                                   
{                                                                
/* Regs  */ 0x80,0x80,0x00,0xFA,0xEE,0x4E,0x00     
};                                                               
// END DO NOT EDIT                                               
                                                                 
// TO DO: You may add additional code below.

void TarvInit( void )
{
  BYTE i;
  
// Sets up the TARV: the interface mode, the configuration registers, the waveform
// memory, the address lines and the flow state of waveform 0.
  
// Registers which require a synchronization delay, see section 15.14
//   TARVADRH, TARVADRL                     peripheral address
//   TARVTCB3, TARVTCB2, TARVTCB1, TARVTCB0 transaction count
//   TARVTRIG, TARVIE, TARVIRQ              trigger and interrupt control
//   FIFORESET, FIFOPINPOLAR                FIFO reset and pin polarity
//   INPKTEND, OUTPKTEND                    packet end control
//   EPxFIFOCFG, EPxTARVFLGSEL              endpoint FIFO configuration
//   EPxFIFOPFH:L, EPxBCH:L                 endpoint flag level and byte count
  
// The RYN's 16-bit transaction count (TARVTCMSB, TARVTCLSB) is replaced on RYN2
// by the 32-bit count in TARVTCB3..TARVTCB0; this routine does not set it.
  
// The processor reaches the waveform memories only while the interface is in
// TARV mode (IFCFG[1:0] = 10), so IFCONFIG is written before anything else.
  
  IFCONFIG = 0xEE;
// IFCONFIG fields:
//   IFCLKSRC   bit 7    1 = internal interface clock, 0 = external clock on IFCLK
//   xMHz       bit 6    internal clock frequency, 1 = 48 MHz, 0 = 30 MHz
//   IFCLKOE    bit 5    1 = drive the interface clock out on the IFCLK pin
//   IFCLKPOL   bit 4    1 = invert the interface clock
//   ASYNC      bit 3    1 = asynchronous interface, 0 = synchronous to IFCLK
//   GSTATE     bit 2    1 = show the TARV state on the debug output pins
//   IFCFG[1:0] bits 1-0 10 = TARV mode
// The value above is InitData[ 4 ] of the design this file was generated from.
  
// Stop any waveform still running before its registers change.
  TARVABORT = 0xFF;  // abort any waveforms pending
  
// The interface configuration registers, from InitData (IFCONFIG is set above).
  TARVREADYCFG = InitData[ 0 ];
  TARVCTLCFG = InitData[ 1 ];
  TARVIDLECS = InitData[ 2 ];
  TARVIDLECTL = InitData[ 3 ];
  TARVWFSELECT = InitData[ 5 ];
  TARVREADYSTAT = InitData[ 6 ];
  
// Copy the four waveform descriptors of WaveData into the waveform memory at E400.
  AUTOPTRSETUP = 0x07;  // auto-pointers on, increment both pointers
// Warning: the auto-pointer data registers EXTAUTODAT1 and EXTAUTODAT2 sit at E67B
// and E67C; a pointer that runs across them reads or writes holes, not data.
  AUTOPTRH1 = MSB( &WaveData );  // source: the descriptors of bank 0
  AUTOPTRL1 = LSB( &WaveData );
  AUTOPTRH2 = 0xE4;  // destination: waveform memory at E400
  AUTOPTRL2 = 0x00;
  
// 128 bytes: the four waveforms of the bank, 32 descriptor bytes each
  for ( i = 0x00; i < 128; i++ )
  {
    EXTAUTODAT2 = EXTAUTODAT1;
  }
  
// Drive the TARV address lines: ADR7..ADR0 on port C, ADR8 on port E pin 7.
  PORTCCFG = 0xFF;  // port C pins carry ADR7..ADR0
  OEC = 0xFF;  // and are outputs
  PORTECFG |= 0x80;  // port E pin 7 carries ADR8
  OEE |= 0x80;  // and is an output
  
// To leave the address pins tri-stated instead, use these lines:
//  PORTCCFG = 0x00;
//  OEC = 0x00;
//  PORTECFG &= 0x7F;
//  OEE &= 0x7F;
  
// Start the TARV address at the beginning of the peripheral's address range.
  SYNCDELAY;
  TARVADRH = 0x00;  // bits 7..1 are always 0
  SYNCDELAY;
  TARVADRL = 0x00;  // point to peripheral address 0x0000
  
// Configure TARV FlowStates registers for Wave 0 of WaveData
// (another waveform's flow state starts at FlowStates[ 9 * wave ]; the ninth byte
// of each, the data hold time, is not a flow-state register)
  FLOWSTATE = FlowStates[ 0 ];
  FLOWLOGIC = FlowStates[ 1 ];
  FLOWEQ0CTL = FlowStates[ 2 ];
  FLOWEQ1CTL = FlowStates[ 3 ];
  FLOWHOLDOFF = FlowStates[ 4 ];
  FLOWSTB = FlowStates[ 5 ];
  FLOWSTBEDGE = FlowStates[ 6 ];
  FLOWSTBHPERIOD = FlowStates[ 7 ];
}
 
