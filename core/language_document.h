// The process-wide document that holds the parsed language file.
#pragma once
#include "xml/xml_document.h"

CXmlDocument &LanguageDocument();
