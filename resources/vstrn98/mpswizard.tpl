The map-server wizard writes its scripts from this template ("templatefile"
of the environment settings). Each block below runs from its opening marker
line, which names it between two "%", to the closing marker line of its
depth; blank lines and lines outside blocks, like these, never reach a
script. The wizard fills the fields between two "$" with quoted values and
puts one filled copy of GROUP, POINT, LINE, AREA, CIRCLE, RECT, MESSAGE,
THEME and DISP per genre, object and text where the blocks of BODY stand.

//{{%HEADER%
// Map-server script written by the map-server wizard
// program version $PROGRAMVER$, written $DATE$ (UTC)
//}}

//{{%SCRIPT%
zazodoraz script ver=$VER$;
//{{%BODY%

//{{%MESSAGE%
message str=$STR$;
//}}

//{{%THEME%
theme str=$STR$;
//}}

//{{%GROUP%
group gid=$GID$ gname=$GNAME$
  textrgb=$TEXTRGB$ textstyle=$TEXTSTYLE$
  linergb=$LINERGB$ linestyle=$LINESTYLE$ linewidth=$LWIDTH$
  areargb=$AREARGB$ areastyle=$AREASTYLE$
  bodrrgb=$BODRRGB$ bodrstyle=$BODRSTYLE$ bodrwidth=$BODRWIDTH$
  pointstyle=$ICONSTYLE$ iconsize=$ICONSIZE$;
//}}

//{{%POINT%
point oid=$OID$ gid=$GID$ pos=$POS$
  str=$STR$ strformat=$STRFORMAT$ url=$URL$ info=$INFO$;
//}}

//{{%LINE%
line oid=$OID$ gid=$GID$ str=$STR$ url=$URL$ info=$INFO$
  pos=$POSARAY$;
//}}

//{{%AREA%
area oid=$OID$ gid=$GID$ str=$STR$ url=$URL$ info=$INFO$
  pos=$POSARAY$;
//}}

//{{%CIRCLE%
circle oid=$OID$ gid=$GID$ pos=$POS$ r=$RAD$
  str=$STR$ strpos=$STRPOS$ url=$URL$ info=$INFO$;
//}}

//{{%RECT%
rect oid=$OID$ gid=$GID$ pos=$POSARAY$
  str=$STR$ strpos=$STRPOS$ url=$URL$ info=$INFO$;
//}}

//{{%DISP%
disp;
//}}

//}}
zazodoraz end;
//}}
