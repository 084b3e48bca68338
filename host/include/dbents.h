// Plain entities: block references, curves and text.
#pragma once
#include "dbmain.h"

// Holds the geometry of simple entities in private fields, changed through setters that report an
// error status. Each concrete class overrides transformBy to alter that geometry, and dwgOutFields
// and dwgInFields to pass it through a filer. A field added to one of these classes therefore has
// to be handled in all three, and written and read at the same place in the sequence.
class AcDbBlockReference : public AcDbEntity {
 public:
  // A new reference: no block, position at the origin, scale 1, rotation 0, normal Z.
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);
  static AcRxClass* desc();
  static AcDbBlockReference* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbBlockReference() override;

  AcDbObjectId blockTableRecord() const;
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId block);
  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& position);
  AcGeScale3d scaleFactors() const;
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const;
  Acad::ErrorStatus setRotation(double angle);
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // T(position) * N * Rz(rotation) * S(scale) * T(-origin of the block).
  AcGeMatrix3d blockTransform() const;

  // No matrix is stored, so the result has to fit back into position, scale, rotation and normal;
  // a shear has no field to hold it. The entities inside the block are not touched.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  // An id, not a pointer, so it outlasts any open or close of the block. blockTransform also
  // depends on the origin of this block.
  AcDbObjectId mBlock;
  // Example for the fields below: with block origin (1,0,0), scale 2, rotation pi/2, normal Z and
  // position (10,0,0), block point (3,0,0) becomes (2,0,0), then (4,0,0), then (0,4,0), and ends
  // at (10,4,0).
  AcGePoint3d mPosition;
  AcGeScale3d mScale;
  double mRotation = 0;
  AcGeVector3d mNormal{0, 0, 1};
};

// Common base without geometry of its own; the protected constructor leaves creation to derived
// classes. Opening an object as AcDbCurve accepts a line, circle or arc.
class AcDbCurve : public AcDbEntity {
 public:
  static AcRxClass* desc();
  static AcDbCurve* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

 protected:
  AcDbCurve();
};

class AcDbLine : public AcDbCurve {
 public:
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  static AcRxClass* desc();
  static AcDbLine* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  AcGePoint3d startPoint() const;
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& p);
  AcGePoint3d endPoint() const;
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& p);

  // An affine matrix maps a line to a line, so transforming the two end points is enough, even
  // under uneven scaling.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mStart, mEnd;
};

class AcDbCircle : public AcDbCurve {
 public:
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  static AcRxClass* desc();
  static AcDbCircle* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  double radius() const;
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const;
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);

  // eCannotScaleNonUniformly under a transform that is not uniformly scaled and orthogonal.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0, 0, 1};
  double mRadius = 0;
};

class AcDbArc : public AcDbCurve {
 public:
  AcDbArc();
  // With centre at the origin, normal Z, radius 2 and angles 0 and pi/2, the arc runs from (2,0,0)
  // to (0,2,0). Swapping the angles gives the other three quarters of the circle.
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
          double startAngle, double endAngle);
  static AcRxClass* desc();
  static AcDbArc* cast(const AcRxObject* p);
  AcRxClass* isA() const override;

  AcGePoint3d center() const;
  Acad::ErrorStatus setCenter(const AcGePoint3d& c);
  double radius() const;
  Acad::ErrorStatus setRadius(double r);
  AcGeVector3d normal() const;
  // Turns the plane in which both angles are measured, so the end points can move although the
  // stored angles stay the same.
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  double startAngle() const;  // radians, counter-clockwise about the normal
  Acad::ErrorStatus setStartAngle(double a);
  double endAngle() const;
  Acad::ErrorStatus setEndAngle(double a);

  // eCannotScaleNonUniformly under a transform that is not uniformly scaled and orthogonal.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mCenter;
  AcGeVector3d mNormal{0, 0, 1};
  double mRadius = 0, mStartAngle = 0, mEndAngle = 0;
};

class AcDbText : public AcDbEntity {
 public:
  AcDbText();
  AcDbText(const AcGePoint3d& position, const char* text, double height);
  static AcRxClass* desc();
  static AcDbText* cast(const AcRxObject* p);
  AcRxClass* isA() const override;
  ~AcDbText() override;

  AcGePoint3d position() const;
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  double height() const;
  Acad::ErrorStatus setHeight(double h);
  // The caller must not free this pointer, and should copy the text if it is needed after the
  // object changes or closes.
  const char* textStringConst() const;
  Acad::ErrorStatus setTextString(const char* text);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  AcGePoint3d mPosition;
  double mHeight = 1;
  char* mText = nullptr;
};
