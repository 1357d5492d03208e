"""The assembly of a program whose debugging information is one DWARF 4 unit written by hand: the function main,
four words at g, the abbreviations given, and the entries the caller writes between the unit's header and its end.
Abbreviation 1 must be the compilation unit (a name and a language), and abbreviation 2 a variable (a name, a type,
whether it is external, and a location)."""


class Unit:
    def __init__(self, name, language, abbrevs, words=(0, 0, 0, 0)):
        self.out = []
        w = self.w
        w('\t.text\n\t.global\tmain\n\t.type\tmain, #function\nmain:\tretl\n\t nop\n.Lmain_end:\n')
        w('\t.size\tmain, .-main\n')
        w('\t.data\n\t.global\tg\ng:\t.word\t%s\n' % ', '.join(map(str, words)))
        w('\t.section\t.debug_abbrev\n')
        for code, (tag, children, attrs) in abbrevs.items():
            w('\t.uleb128 %d\n\t.uleb128 0x%x\n\t.byte %d\n' % (code, tag, children))
            for a, f in attrs:
                w('\t.uleb128 0x%x\n\t.uleb128 0x%x\n' % (a, f))
            w('\t.byte 0, 0\n')
        w('\t.byte 0\n')
        w('\t.section\t.debug_info\n.Lcu:\t.word\t.Lend - .Lstart\n.Lstart:\t.half\t4\n\t.word\t0\n\t.byte\t4\n')
        w('\t.uleb128 1\n\t.asciz\t"%s"\n\t.byte\t0x%x\n' % (name, language))

    def w(self, text):
        self.out.append(text)

    @staticmethod
    def ref(label):
        """A reference to the entry at LABEL, from the start of the unit."""
        return '\t.word\t%s - .Lcu\n' % label

    def var(self, name, label, offset=0):
        """An external variable of the type at LABEL, at g + OFFSET."""
        self.w('\t.uleb128 2\n\t.asciz\t"%s"\n' % name + self.ref(label) +
               '\t.uleb128 5\n\t.byte\t3\n\t.word\tg + %d\n' % offset)

    def text(self):
        return ''.join(self.out) + '\t.byte\t0\n.Lend:\n'
