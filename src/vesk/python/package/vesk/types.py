# Type printers: objects whose `instantiate()` gives a recognizer, whose `recognize(type)` gives the name a type
# is printed with, or None. The type printer asks them once per command.


type_printers = []

def get_type_recognizers():
    """The recognizers of the enabled type printers, for one type-printing command."""
    result = []
    for printer in type_printers:
        if getattr(printer, "enabled", True):
            instance = printer.instantiate()
            if instance is not None:
                result.append(instance)
    return result

def apply_type_recognizers(recognizers, type_obj):
    """The first name a recognizer gives TYPE_OBJ, or None."""
    for recognizer in recognizers:
        name = recognizer.recognize(type_obj)
        if name is not None:
            return name
    return None
