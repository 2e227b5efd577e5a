//                                                                                         
// This program configures the Timed Access Relay Vector (TARV) on the HaloUSB RYN chip.   
// Please do not modify sections of text which are marked as "DO NOT EDIT ...".          
//                                                                                         
// DO NOT EDIT ...                  
// TARV Initialization              
// Interface Timing      Async        
// Data Bus Width        16 BIT       
// Internal Ready Init   IntRdy=1     
// CTL Out Tristate-able Binary       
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
// CTL0         1         1         0         0         0         0         0         0    
// CTL1         0         1         1         1         1         1         1         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4         0         0         0         0         0         0         0         0    
// CTL5         0         0         0         0         0         0         0         1    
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
// CTL0         1         1         1         0         0         0         0         0    
// CTL1         0         0         1         1         1         1         1         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4         0         0         0         0         0         0         0         0    
// CTL5         0         0         0         0         0         0         0         1    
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
// CTL0         1         1         1         0         0         0         0         0    
// CTL1         0         0         1         1         1         1         1         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4         0         0         0         0         0         0         0         0    
// CTL5         0         0         0         0         0         0         0         1    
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
// CTL0         1         1         0         0         0         0         0         0    
// CTL1         0         1         1         1         1         1         1         1    
// CTL2         0         0         0         0         0         0         0         0    
// CTL3         0         0         0         0         0         0         0         1    
// CTL4         0         0         0         0         0         0         0         0    
// CTL5         0         0         0         0         0         0         0         1    
//                     
// END DO NOT EDIT     
                                              
// TARV Program Code                          
                                              
// DO NOT EDIT ...                            
#include "halousb.h"                        
#include "haloregs.h"                       
#include "Ryn.h"                            
// END DO NOT EDIT                            
                                              
// DO NOT EDIT ...                     
const char xdata WaveData[128] =     
{                                      
// Wave 0 
/* LenBr */ 0x28,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x0A,     0x16,     0x03,     0x02,     0x02,     0x02,     0x00,
/* Output*/ 0x01,     0x03,     0x02,     0x02,     0x02,     0x02,     0x02,     0x2A,
/* LFun  */ 0x00,     0x00,     0x00,     0x01,     0x00,     0x00,     0x00,     0x3F,
// Wave 1 
/* LenBr */ 0x28,     0x01,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0x01,     0x01,     0x03,     0x02,     0x02,     0x02,     0x02,     0x2A,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x49,     0x00,     0x00,     0x3F,
// Wave 2 
/* LenBr */ 0x28,     0x02,     0x01,     0x02,     0x0F,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x02,     0x1A,     0x06,     0x03,     0x02,     0x02,     0x00,
/* Output*/ 0x01,     0x01,     0x03,     0x02,     0x02,     0x02,     0x02,     0x2A,
/* LFun  */ 0x00,     0x00,     0x00,     0x00,     0x91,     0x00,     0x00,     0x3F,
// Wave 3 
/* LenBr */ 0x28,     0x01,     0x02,     0x8F,     0x01,     0x01,     0x01,     0x07,
/* Opcode*/ 0x00,     0x0A,     0x16,     0x03,     0x02,     0x02,     0x02,     0x00,
/* Output*/ 0x01,     0x03,     0x02,     0x02,     0x02,     0x02,     0x02,     0x2A,
/* LFun  */ 0x00,     0x00,     0x00,     0xD9,     0x00,     0x00,     0x00,     0x3F,
};                     
// END DO NOT EDIT     
                                                                 
// DO NOT EDIT ...                                               
const char xdata InitData[7] =                                   
{                                                                
/* Regs  */ 0x80,0x00,0x00,0x2A,0xCE,0x4E,0x00     
};                                                               
// END DO NOT EDIT                                               
                                                                 
// DO NOT EDIT ...                                                                         
TarvInit(void)
{
	unsigned char xdata *Source;
	unsigned char xdata *Dest;
	unsigned int x;

	ABORT = 0;				// abort any pending operation
	READY = InitData[0];
	CTLOUTCFG = InitData[1];
	IDLE_CS = InitData[2];
	IDLE_CTLOUT = InitData[3];
	IFCONFIG = InitData[4];
	WFSELECT = InitData[5];
	ABSETUP |= InitData[6];

	Source = WaveData;		// Transfer the TARV Tool generated data
	Dest = &WFDESC[0];

	for (x = 0; x < 128; x++)
			*Dest++ = *Source++;

	INT4SETUP = INT4SFC | INT4_INTERNAL; // setup INT4 as internal source
//	GENIE = 0x01; // Enable TARV interrupt 
	EIEX4 = 0x01;
	PORTSETUP |= 0x01;
}
// END DO NOT EDIT                                                                         

