! The stabs that a compiler gives a small program with a header.
	.stabs	"/src/",100,0,0,main
	.stabs	"list.c",100,0,0,main
	.stabs	"pelk2_compiled.",60,0,0,0
	.stabs	"int:t(0,1)=r(0,1);-2147483648;2147483647;",128,0,0,0
	.stabs	"char:t(0,2)=r(0,2);0;127;",128,0,0,0
	.stabs	"list.h",130,0,0,0
	.stabs	"colour:T(1,1)=ered:0,green:1,blue:5,;",128,0,0,0
	.stabs	"node:T(1,2)=s8next:(1,3)=*(1,2),0,32;\\",128,0,0,0
	.stabs	"shade:(1,1),32,3;;",128,0,0,0
	.stabn	162,0,0,0
	.stabs	"head:G(1,3)",32,0,0,0
	.stabs	"count:S(0,1)",38,0,0,count
	.stabs	"main:F(0,1)",36,0,0,main
	.stabs	"argc:P(0,1)",64,0,0,24
	.stabs	"argv:p(0,3)=*(0,4)=*(0,2)",160,0,0,72
	.global	main, head
main:	.stabn	68,0,12,0
	nop
	.stabn	68,0,13,4
	.stabs	"i:r(0,1)",64,0,0,16
	.stabn	192,0,0,4
	retl
	.stabn	224,0,0,8
	nop
	.stabs	"",36,0,0,12
	.stabs	"",100,0,0,end
end:
	.data
head:	.word	0
count:	.word	0
